#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::core {
class SceneObject;
}

namespace engine::physics {

// A pair of registered colliders, ordered so that serialA < serialB. Serials are unique per
// registration, so a pair outlives neither side's registration.
struct ContactPair {
  std::uint64_t serialA = 0;
  std::uint64_t serialB = 0;
  int slotA = -1;
  int slotB = -1;

  bool operator==(const ContactPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
  bool operator<(const ContactPair& o) const {
    return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
  }
};

// Turns each frame's penetrating pairs into enter and leave callbacks by comparing them with
// the last frame's. The callbacks run after detection, and every call first checks that both
// colliders are still registered and not being destroyed, so handlers may change anything.
//
// A broadphase pair of boxes and spheres (a run of them on either side included) whose two
// proxies' owners changed nothing a test reads since the last pass keeps the touching pairs
// that pass found for it (ColliderRecord::changedAt, ColliderRun::changedAt): most of a
// level's pairs are things at rest against a snake that waits, and the answer of the exact
// tests is a function of the placements, shapes and boxes alone.
class ContactTracker {
 public:
  ContactTracker();

  // The number of the last pass begun (1 before the first): what a change is stamped with.
  std::uint64_t Pass() const { return _pass; }
  // Off, every pair is tested again in every pass (tests compare the two).
  void KeepAnswers(bool keep) { _keepAnswers = keep; }

  // The frame's contact pass: box and sphere pairs of the broadphase are tested here, exactly
  // and without contact points (only whether they touch matters); pairs with a mesh go
  // through Bullet's algorithms and are read from its manifolds.
  void Gather(PhysicsWorld::Impl& impl);
  // The pass's test of one broadphase pair (the dispatcher's near callback).
  static void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void Deliver(PhysicsWorld::Impl& impl);
  // A broadphase pair with a run of colliders on either side (ColliderRun): every member
  // against the other side, as their own proxies' pairs would have been.
  void TestRunPair(PhysicsWorld::Impl& impl, const btCollisionObject& a, const btCollisionObject& b);
  // The record slots behind a proxy's object: a run's members, or its own slot in `single`.
  static std::span<const int> SlotsBehind(const PhysicsWorld::Impl& impl, const btCollisionObject& object, int& single);

 private:
  enum class Kind { Entered, Left };

  // What one broadphase pair of boxes and spheres gave in a pass: the touching pairs
  // [first, first + count) of that pass's `_found`. The pair itself holds (in Bullet's
  // m_internalInfo1, zero in a new pair) the pass's tag in its upper bits and its answer's
  // index plus one in its lower kIndexBits, 0 for no touching pair; every pair is visited in
  // every pass, so a pair whose tag is the last pass's was tested by it. Pointers of 32 bits
  // (the web build) leave 11 bits of tag and 20 of index: tags come round again every 2,048
  // passes, which only a pair left unvisited that long could mistake for the last pass's.
  struct PairAnswer {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  static constexpr int kIndexBits = sizeof(std::uintptr_t) >= 8 ? 32 : 20;
  static constexpr std::uintptr_t kMostIndex = (std::uintptr_t{1} << kIndexBits) - 1;
  // Never zero, so a new pair has no pass's tag.
  static std::uintptr_t TagOf(std::uint64_t pass) {
    return static_cast<std::uintptr_t>(pass & (~std::uintptr_t{0} >> (kIndexBits + 1))) + 1;
  }

  // A pair of boxes and spheres whose proxies' boxes miss: it touches nowhere, as it may
  // have last time.
  void KeepNoTouching(btBroadphasePair& pair) {
    ++_pairs;
    if (reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1) != _tagBefore << kIndexBits) _answersAsBefore = false;
    if (_keepAnswers) pair.m_internalInfo1 = reinterpret_cast<void*>(_tag << kIndexBits);
  }
  // The exact test of a pair of boxes and spheres, or of runs, or the last pass's answer
  // when neither side changed since; kept for the next pass.
  void TestPrimitivePair(PhysicsWorld::Impl& impl, btBroadphasePair& pair, const btCollisionObject& a,
                         const btCollisionObject& b, bool runs);
  // The last pass's answer of the pair into `answer`; false for a pair it did not test.
  bool AnswerBefore(const btBroadphasePair& pair, PairAnswer& answer) const;
  // Whether the touching pairs found from `first` on are the ones of `before`.
  bool FoundAsBefore(const PairAnswer& before, std::size_t first) const;
  void KeepAnswer(btBroadphasePair& pair, std::size_t first);

  void AddTouching(const PhysicsWorld::Impl& impl, const btCollisionObject& a, const btCollisionObject& b,
                   std::vector<ContactPair>& into);
  void AddPenetratingManifolds(const PhysicsWorld::Impl& impl);

  void DeliverPair(PhysicsWorld::Impl& impl, const ContactPair& pair, Kind kind);
  // Calls the listeners of `object` for the collider on side A (or B) of the pair; false once
  // the pair has stopped being deliverable.
  bool NotifyObject(PhysicsWorld::Impl& impl, core::SceneObject& object, const ContactPair& pair, bool sideA,
                    Kind kind);

  std::vector<ContactPair> _previous;  // touching as of the last pass
  std::vector<ContactPair> _current;
  // The touching pairs the pass's tests found, in the order of the broadphase pairs, and the
  // last pass's; the answers of this pass and of the last.
  std::vector<ContactPair> _found;
  std::vector<ContactPair> _foundBefore;
  std::vector<PairAnswer> _answers;  // those with touching pairs
  std::vector<PairAnswer> _answersBefore;
  std::size_t _pairs = 0;  // pairs of boxes and spheres tested in the pass, and in the last
  std::size_t _pairsBefore = 0;
  // Changes before the first pass are stamped 1: the first pass's answers hold for them.
  std::uint64_t _pass = 1;
  std::uintptr_t _tag = 0;  // TagOf(_pass) and TagOf(_pass - 1)
  std::uintptr_t _tagBefore = 0;
  bool _keepAnswers = true;
  bool _answersAsBefore = false;   // the pass so far: every pair found what it found last time
  bool _manifoldsTouched = false;  // the last pass found touching pairs with a mesh
  std::vector<ContactPair> _entered;
  std::vector<ContactPair> _left;
};

}  // namespace engine::physics
