#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::level {

// Makes the gates, their settings, the collision relay and the level controller known to
// data files by name.
void RegisterLevelTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::level
