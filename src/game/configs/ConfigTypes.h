#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::configs {

// Makes the snake and movement records known to data files by name.
void RegisterConfigTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::configs
