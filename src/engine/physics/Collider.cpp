/*
 * Passes a collider's changes on to the physics world it is registered with. OnSwitchedOn
 * registers it and OnSwitchedOff takes it out; in between, setters and PlacementChanged report
 * through its slot. Without a registration the setters still store their values, and the world is
 * not called.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

Collider::~Collider() {
  // Normally OnSwitchedOff has unregistered already; this covers a world torn down oddly.
  if (_registeredWith != nullptr) _registeredWith->Unregister(*this);
}

void Collider::DescribeFields(assets::FieldList<Collider>& fields) {
  fields.Field("centre", &Collider::_centre).Field("isTrigger", &Collider::_trigger);
}

void Collider::SetCentre(const common::Vec3& centre) {
  if (centre == _centre) return;
  _centre = centre;
  MarkShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == _trigger) return;
  _trigger = trigger;
  // The shape stays as it was, so the shape version is not raised.
  if (_registeredWith != nullptr) _registeredWith->ColliderChanged(_slot);
}

int Collider::Layer() const { return Object().Layer(); }

PhysicsBody* Collider::AttachedBody() const {
  // Starts at the collider's own object; a switched-off body is passed over, so one further up can
  // take its place.
  for (const core::SceneObject* o = &Object(); o != nullptr; o = o->Parent())
    if (PhysicsBody* body = o->GetComponent<PhysicsBody>(); body != nullptr && body->IsSwitchedOn()) return body;
  return nullptr;
}

void Collider::MarkShapeChanged() {
  // Raised even while unregistered, so a change made then still shows as a different version
  // later.
  ++_shapeVersion;
  if (_registeredWith != nullptr) _registeredWith->ColliderChanged(_slot);
}

void Collider::SetPlacedByOwner(bool placed) {
  if (placed == _placedByOwner) return;
  _placedByOwner = placed;
  if (_registeredWith != nullptr) _registeredWith->PlacementOwnerChanged(*this);
}

void Collider::PlaceAt(const common::Vec3& position, const common::Quat& rotation, const common::Vec3& lossyScale,
                       int indexInChain) {
  // A placement given while unregistered, or while the transform is followed, is dropped and not
  // kept for later.
  if (_placedByOwner && _registeredWith != nullptr)
    _registeredWith->ColliderPlaced(_slot, position, rotation, lossyScale, indexInChain);
}

void Collider::PlacementChanged() {
  if (_registeredWith != nullptr) _registeredWith->ColliderChanged(_slot);
}

void Collider::OnSwitchedOn() { GetWorld().System<PhysicsWorld>().Register(*this); }

void Collider::OnSwitchedOff() {
  if (_registeredWith != nullptr) _registeredWith->Unregister(*this);
}

}  // namespace engine::physics
