#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::snake::movement {

// Makes the rotation elements and the enemies' path steering known to data files by name.
void RegisterMovementTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::snake::movement
