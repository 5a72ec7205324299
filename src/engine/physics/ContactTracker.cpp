#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/IVolumeListener.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine::physics {

namespace {

// A manifold exists as soon as two bounding boxes overlap; only a point at or below zero
// distance means the shapes really touch.
bool HasPenetratingPoint(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i)
    if (manifold.getContactPoint(i).getDistance() <= 0.0f) return true;
  return false;
}

bool IsPrimitive(const btCollisionShape& shape) {
  const int type = shape.getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Box and sphere shapes have no margin here (see the physics world), so their own sizes are
// the sizes Bullet's algorithms would use.
bool PrimitivesTouch(const btCollisionObject& a, const btCollisionObject& b) {
  const btCollisionShape& shapeA = *a.getCollisionShape();
  const btCollisionShape& shapeB = *b.getCollisionShape();
  const bool boxA = shapeA.getShapeType() == BOX_SHAPE_PROXYTYPE;
  const bool boxB = shapeB.getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (boxA && boxB)
    return BoxesOverlap(a.getWorldTransform(), static_cast<const btBoxShape&>(shapeA).getImplicitShapeDimensions(),
                        b.getWorldTransform(), static_cast<const btBoxShape&>(shapeB).getImplicitShapeDimensions());
  if (boxA || boxB) {
    const btCollisionObject& box = boxA ? a : b;
    const btCollisionObject& sphere = boxA ? b : a;
    return BoxOverlapsSphere(box.getWorldTransform(),
                             static_cast<const btBoxShape&>(*box.getCollisionShape()).getImplicitShapeDimensions(),
                             sphere.getWorldTransform().getOrigin(),
                             static_cast<const btSphereShape&>(*sphere.getCollisionShape()).getRadius());
  }
  const btScalar reach = static_cast<const btSphereShape&>(shapeA).getRadius() +
                         static_cast<const btSphereShape&>(shapeB).getRadius();
  return (a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin()).length2() <= reach * reach;
}

// The collider of a pair side while it may still take part in callbacks.
Collider* Deliverable(const PhysicsWorld::Impl& impl, int slot, std::uint64_t serial) {
  if (slot < 0 || slot >= static_cast<int>(impl.records.size())) return nullptr;
  const ColliderRecord& record = impl.records[static_cast<std::size_t>(slot)];
  if (record.serial != serial || record.collider == nullptr) return nullptr;
  Collider* collider = record.collider;
  return collider->IsSwitchedOn() && !collider->IsBeingDestroyed() ? collider : nullptr;
}

// When the state a pair's exact tests read last changed: the run's for a run's proxy (any
// member's move, arrival or departure), the collider's own otherwise.
std::uint64_t ChangedAt(const PhysicsWorld::Impl& impl, const btCollisionObject& object) {
  const int run = RunOfUserIndex(object.getUserIndex());
  if (run >= 0) return impl.runs[static_cast<std::size_t>(run)].changedAt;
  return impl.records[static_cast<std::size_t>(object.getUserIndex())].changedAt;
}

}  // namespace

void ContactTracker::TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool runs = RunOfUserIndex(a.getUserIndex()) >= 0 || RunOfUserIndex(b.getUserIndex()) >= 0;
  if (!runs && (!IsPrimitive(*a.getCollisionShape()) || !IsPrimitive(*b.getCollisionShape()))) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  auto& impl = static_cast<ContactDispatcher&>(dispatcher).impl;
  // Broadphase pairs come from the enlarged leaves; the proxies' own boxes (the shapes' reach,
  // a little widened) rule most of them out before the exact test, and cost less than
  // looking at what the last pass found.
  if (!runs && !TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax, pair.m_pProxy1->m_aabbMin,
                                     pair.m_pProxy1->m_aabbMax)) {
    impl.contacts.KeepNoTouching(pair);
    return;
  }
  impl.contacts.TestPrimitivePair(impl, pair, a, b, runs);
}

void ContactTracker::TestPrimitivePair(PhysicsWorld::Impl& impl, btBroadphasePair& pair, const btCollisionObject& a,
                                       const btCollisionObject& b, bool runs) {
  ++_pairs;
  PairAnswer before;
  const bool tested = AnswerBefore(pair, before);
  const std::size_t first = _found.size();
  if (tested && ChangedAt(impl, a) < _pass - 1 && ChangedAt(impl, b) < _pass - 1) {
    // Neither side changed since the last pass (number _pass - 1) tested them.
    if (before.count > 0) {
      const auto touching = _foundBefore.begin() + before.first;
      _found.insert(_found.end(), touching, touching + before.count);
    }
    KeepAnswer(pair, first);
    return;
  }
  if (runs) {
    TestRunPair(impl, a, b);
  } else if (PrimitivesTouch(a, b)) {
    AddTouching(impl, a, b, _found);
  }
  if (!tested || !FoundAsBefore(before, first)) _answersAsBefore = false;
  KeepAnswer(pair, first);
}

bool ContactTracker::AnswerBefore(const btBroadphasePair& pair, PairAnswer& answer) const {
  const auto kept = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
  if ((kept >> kIndexBits) != _tagBefore) return false;
  const auto index = static_cast<std::size_t>(kept & kMostIndex);
  if (index > _answersBefore.size()) return false;
  answer = index == 0 ? PairAnswer{} : _answersBefore[index - 1];
  return true;
}

bool ContactTracker::FoundAsBefore(const PairAnswer& before, std::size_t first) const {
  if (_found.size() - first != before.count) return false;
  return std::equal(_found.begin() + static_cast<std::ptrdiff_t>(first), _found.end(),
                    _foundBefore.begin() + before.first);
}

void ContactTracker::KeepAnswer(btBroadphasePair& pair, std::size_t first) {
  if (!_keepAnswers) return;
  std::uintptr_t index = 0;
  if (_found.size() > first) {
    _answers.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(_found.size() - first)});
    index = _answers.size();
  }
  // An index past what the field holds keeps no answer: the pair is tested again next pass.
  pair.m_internalInfo1 = index <= kMostIndex ? reinterpret_cast<void*>(_tag << kIndexBits | index) : nullptr;
}

std::span<const int> ContactTracker::SlotsBehind(const PhysicsWorld::Impl& impl, const btCollisionObject& object,
                                                int& single) {
  const int run = RunOfUserIndex(object.getUserIndex());
  if (run >= 0) return impl.runs[static_cast<std::size_t>(run)].members;
  single = object.getUserIndex();
  return {&single, 1};
}

void ContactTracker::TestRunPair(PhysicsWorld::Impl& impl, const btCollisionObject& a, const btCollisionObject& b) {
  // What the broadphase pair of two proxies of their own would have met, member by member:
  // the pair filter (a run passed it for all its members alike), the proxies' boxes, then
  // the exact test. A mesh partner is asked by Bullet's own test, as a box query asks it.
  int singleA = -1;
  int singleB = -1;
  const std::span<const int> slotsA = SlotsBehind(impl, a, singleA);
  const std::span<const int> slotsB = SlotsBehind(impl, b, singleB);
  for (const int slotA : slotsA) {
    const ColliderRecord& recordA = impl.records[static_cast<std::size_t>(slotA)];
    const btVector3& minA = recordA.run >= 0 ? recordA.boxMin : recordA.object->getBroadphaseHandle()->m_aabbMin;
    const btVector3& maxA = recordA.run >= 0 ? recordA.boxMax : recordA.object->getBroadphaseHandle()->m_aabbMax;
    for (const int slotB : slotsB) {
      const ColliderRecord& recordB = impl.records[static_cast<std::size_t>(slotB)];
      const btVector3& minB = recordB.run >= 0 ? recordB.boxMin : recordB.object->getBroadphaseHandle()->m_aabbMin;
      const btVector3& maxB = recordB.run >= 0 ? recordB.boxMax : recordB.object->getBroadphaseHandle()->m_aabbMax;
      if (!TestAabbAgainstAabb2(minA, maxA, minB, maxB)) continue;
      const btCollisionObject& objectA = *recordA.object;
      const btCollisionObject& objectB = *recordB.object;
      bool touching;
      if (IsPrimitive(*objectA.getCollisionShape()) && IsPrimitive(*objectB.getCollisionShape())) {
        touching = PrimitivesTouch(objectA, objectB);
      } else {
        touching = ShapesTouch(impl.spaces[kContactSpace]->World(), const_cast<btCollisionObject&>(objectA),
                               const_cast<btCollisionObject&>(objectB));
      }
      if (touching) AddTouching(impl, objectA, objectB, _found);
    }
  }
}

ContactTracker::ContactTracker() {
  // Room for a busy level's touching pairs up front: the lists otherwise grow the first time
  // many things touch, in the middle of a level.
  constexpr std::size_t kKeptPairs = 512;
  for (std::vector<ContactPair>* list : {&_previous, &_current, &_entered, &_left, &_found, &_foundBefore})
    list->reserve(kKeptPairs);
  // One answer per broadphase pair of boxes and spheres that touches.
  constexpr std::size_t kKeptAnswers = 512;
  _answers.reserve(kKeptAnswers);
  _answersBefore.reserve(kKeptAnswers);
}

void ContactTracker::AddTouching(const PhysicsWorld::Impl& impl, const btCollisionObject& objectA,
                                 const btCollisionObject& objectB, std::vector<ContactPair>& into) {
  const ColliderRecord* a = impl.RecordOf(&objectA);
  const ColliderRecord* b = impl.RecordOf(&objectB);
  if (a == nullptr || b == nullptr) return;
  ContactPair pair{a->serial, b->serial, objectA.getUserIndex(), objectB.getUserIndex()};
  if (pair.serialB < pair.serialA) {
    std::swap(pair.serialA, pair.serialB);
    std::swap(pair.slotA, pair.slotB);
  }
  into.push_back(pair);
}

void ContactTracker::AddPenetratingManifolds(const PhysicsWorld::Impl& impl) {
  const int manifolds = impl.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *impl.dispatcher.getManifoldByIndexInternal(i);
    if (HasPenetratingPoint(manifold)) AddTouching(impl, *manifold.getBody0(), *manifold.getBody1(), _current);
  }
}

void ContactTracker::Gather(PhysicsWorld::Impl& impl) {
  ++_pass;
  _tag = TagOf(_pass);
  _tagBefore = TagOf(_pass - 1);
  _found.clear();
  _answers.clear();
  _pairs = 0;
  _answersAsBefore = true;
  CollisionSpace& space = *impl.spaces[kContactSpace];
  const btDispatcherInfo& info = space.World().getDispatchInfo();
  btOverlappingPairCache& cache = *space.Broadphase().getOverlappingPairCache();
  if (info.m_deterministicOverlappingPairs) {
    impl.dispatcher.dispatchAllCollisionPairs(&cache, info, &impl.dispatcher);
  } else {
    // The dispatcher's own walk, without its callback object and profile samples: the pair
    // test on every pair in the array's order (it never asks for a pair to be removed).
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) TestPair(pairs[i], impl.dispatcher, info);
  }
  // Every pair found what it found last time and none came or went: the same touching pairs.
  const bool asBefore = _answersAsBefore && _pairs == _pairsBefore;
  _found.swap(_foundBefore);
  _answers.swap(_answersBefore);
  _pairsBefore = _pairs;
  _current.clear();
  AddPenetratingManifolds(impl);
  const bool manifoldsTouch = !_current.empty();
  _entered.clear();
  _left.clear();
  if (asBefore && !manifoldsTouch && !_manifoldsTouched) return;
  _manifoldsTouched = manifoldsTouch;
  _current.insert(_current.end(), _foundBefore.begin(), _foundBefore.end());
  std::sort(_current.begin(), _current.end());
  _current.erase(std::unique(_current.begin(), _current.end()), _current.end());

  std::set_difference(_current.begin(), _current.end(), _previous.begin(), _previous.end(), std::back_inserter(_entered));
  std::set_difference(_previous.begin(), _previous.end(), _current.begin(), _current.end(), std::back_inserter(_left));
  _previous.swap(_current);
}

void ContactTracker::Deliver(PhysicsWorld::Impl& impl) {
  for (const ContactPair& pair : _left) DeliverPair(impl, pair, Kind::Left);
  for (const ContactPair& pair : _entered) DeliverPair(impl, pair, Kind::Entered);
}

void ContactTracker::DeliverPair(PhysicsWorld::Impl& impl, const ContactPair& pair, Kind kind) {
  for (const bool sideA : {true, false}) {
    Collider* self = Deliverable(impl, sideA ? pair.slotA : pair.slotB, sideA ? pair.serialA : pair.serialB);
    if (self == nullptr) return;
    core::SceneObject& own = self->Object();
    if (!NotifyObject(impl, own, pair, sideA, kind)) return;
    // Looked up again: a handler may have re-parented or disabled things.
    self = Deliverable(impl, sideA ? pair.slotA : pair.slotB, sideA ? pair.serialA : pair.serialB);
    if (self == nullptr) return;
    PhysicsBody* body = self->AttachedBody();
    if (body != nullptr && &body->Object() != &own && !NotifyObject(impl, body->Object(), pair, sideA, kind)) return;
  }
}

bool ContactTracker::NotifyObject(PhysicsWorld::Impl& impl, core::SceneObject& object, const ContactPair& pair,
                                  bool sideA, Kind kind) {
  // Components added by a handler join in with the next contact, not this one.
  const auto& components = object.Components();
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    core::Component& component = *components[i];
    if (!component.IsSwitchedOn() || component.IsBeingDestroyed()) continue;
    auto* listener = dynamic_cast<IVolumeListener*>(&component);
    if (listener == nullptr) continue;
    Collider* self = Deliverable(impl, sideA ? pair.slotA : pair.slotB, sideA ? pair.serialA : pair.serialB);
    Collider* other = Deliverable(impl, sideA ? pair.slotB : pair.slotA, sideA ? pair.serialB : pair.serialA);
    if (self == nullptr || other == nullptr) return false;
    if (kind == Kind::Entered) {
      core::World::Guarded(component, "OnVolumeEntered", [&] { listener->OnVolumeEntered(*other); });
    } else {
      core::World::Guarded(component, "OnVolumeLeft", [&] { listener->OnVolumeLeft(*other); });
    }
  }
  return true;
}

}  // namespace engine::physics
