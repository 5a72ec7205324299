/*
 * Finds a body's colliders by searching on demand, and tells the physics world when the body
 * switches on or off.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

void PhysicsBody::GetColliders(std::vector<Collider*>& out) const {
  std::vector<Collider*> below;
  Object().GetComponentsInChildren(below);
  // Colliders claimed by a nearer body are below this object too, so AttachedBody decides.
  for (Collider* collider : below)
    if (collider->IsSwitchedOn() && collider->AttachedBody() == this) out.push_back(collider);
}

void PhysicsBody::OnSwitchedOn() { GetWorld().System<PhysicsWorld>().BodyChanged(*this); }

void PhysicsBody::OnSwitchedOff() {
  // Does nothing when the world has no physics system.
  if (PhysicsWorld* physics = GetWorld().FindSystem<PhysicsWorld>()) physics->BodyChanged(*this);
}

}  // namespace engine::physics
