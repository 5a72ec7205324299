/*
 * Ties the collider classes and PhysicsBody to fixed strings in the caller's registry, keeping no
 * state here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

void RegisterPhysicsTypes(assets::TypeRegistry& registry) {
  // Data files refer to these strings, so renaming a class must leave its string unchanged.
  registry.AddComponent<Collider>("Collider");
  registry.AddComponent<BoxCollider>("BoxCollider");
  registry.AddComponent<SphereCollider>("SphereCollider");
  registry.AddComponent<MeshCollider>("MeshCollider");
  registry.AddComponent<PhysicsBody>("PhysicsBody");
}

}  // namespace engine::physics
