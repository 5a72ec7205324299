#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::physics {

// The physics components by the names data files use: "Collider" (abstract, for references),
// "BoxCollider", "SphereCollider", "MeshCollider" and "PhysicsBody". Called at start-up.
void RegisterPhysicsTypes(assets::TypeRegistry& registry);

}  // namespace engine::physics
