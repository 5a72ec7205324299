#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::infrastructure {

// Makes the bootstrapper, the scene references and the two configuration assets known to
// data files by name.
void RegisterInfrastructureTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::infrastructure
