#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::snake::control {

// Makes the sensor hub, the sensors and food known to data files by name.
void RegisterControlTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::snake::control
