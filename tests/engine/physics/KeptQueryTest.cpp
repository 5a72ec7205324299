// Kept queries (KeptRayCast, KeptBoxOverlap) answer a repeated question from what they kept:
// after every kind of change a collider can go through, their answers must be those of the
// full queries asked at the same moment.
#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LayerType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KeptBoxOverlap.h"
#include "engine/physics/KeptRayCast.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace coiltest {
namespace {

using common::MaskOfLayer;
using common::Quat;
using common::Vec3;
using engine::core::Handle;
using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::KeptBoxOverlap;
using engine::physics::KeptRayCast;
using engine::physics::PhysicsWorld;
using engine::physics::RayHit;
using engine::physics::TriggerRule;

// Builds a small scene with two sets of queries over it, puts the same rays and boxes to both,
// applies one change and puts them again. KeptScene owns the world, the kept queries and the plain
// buffers they are measured against, and AskAndCompare does the asking. The table from Changes
// supplies the edits, each with what it must do to the version number of the asked layers. The
// first test crosses that table with the trigger rules, using a fresh scene each time, and the
// other two pin down exact answers and the allowed buffer sizes.
constexpr int kGround = 10;
constexpr int kPart = 9;
constexpr int kElsewhere = 5;
// kElsewhere is left out on purpose: the answers and the layer version for this mask must both
// ignore what happens on that layer.
constexpr common::LayerMask kMask = MaskOfLayer(kGround) | MaskOfLayer(kPart);

struct Ray {
  Vec3 origin;
  Vec3 direction;
  float length;
};

struct Box {
  Vec3 centre;
  Vec3 half;
  Quat orientation;
};

// Down onto the floor, down onto the trigger pad standing on it, and along the chain of parts.
const Ray kRays[] = {
    {{0, 5, 0}, Vec3::Down(), 10.0f},
    {{2, 5, 0}, Vec3::Down(), 10.0f},
    {{0, 0.5f, 0}, Vec3::Forward(), 20.0f},
};
// Over the pad and the floor, over the first parts of the chain, turned, and over the whole
// chain and the floor beneath it, into a buffer as wide as the swallow sensor's.
const Box kBoxes[] = {
    {{1.5f, 0.2f, 0}, {1.0f, 0.4f, 0.5f}, Quat::Identity()},
    {{0, 0.5f, 5.5f}, {0.6f, 0.3f, 1.0f}, Quat::AngleAxis(30.0f, Vec3::Up())},
    {{0, 0.4f, 6.5f}, {1.0f, 0.5f, 3.0f}, Quat::Identity()},
};
// The first two rooms are just filled at the start: floor and pad for box 0, two parts for box 1.
// When the floor grows to 3 high its top rises to y = 1, so it reaches box 1 as well and three
// colliders compete for two slots. Box 2 finds five at most to begin with, which leaves slots past
// the count to compare.
constexpr std::size_t kBoxRoom[] = {2, 2, 10};

// A floor and a trigger pad on the ground layer, a box on a layer no question asks about, and
// a chain of four parts placed by their owner in one pass (their neighbours share a proxy).
class KeptScene {
 public:
  // The floor is created before the pad, and that order is part of the expected answers: a
  // one-slot overlap touching both must return the floor. The parts must be in the parts list
  // before PlaceChain is called, since it places just what it finds there.
  explicit KeptScene(TriggerRule rule) : rule(rule) {
    Physics().SetLayers(engine::physics::PhysicsLayers::Load(COIL_CONTENT_DIR "/Configs/PhysicsLayers.json"));
    floor = &Item("Floor", kGround, {0, -0.5f, 0}, {10, 1, 30}, false);
    pad = &Item("Pad", kGround, {2, 0.25f, 0}, {1, 0.5f, 1}, true);
    other = &Item("Other", kElsewhere, {0, 0.5f, 2}, {1, 1, 1}, false);
    snake = &world.CreateObject("Snake");
    snake->AddComponent<engine::physics::PhysicsBody>();
    for (int i = 0; i < 4; ++i) {
      SceneObject& part = Item("Part" + std::to_string(i), kPart, {0, 0.5f, 5.0f + static_cast<float>(i)},
                               {0.8f, 0.8f, 0.5f}, true, snake);
      auto& collider = *part.GetComponent<BoxCollider>();
      collider.SetPlacedByOwner(true);
      parts.push_back(&collider);
    }
    PlaceChain(5.0f);
  }

  PhysicsWorld& Physics() { return world.System<PhysicsWorld>(); }

  // Here size is the full edge length, unlike the half extents in Box. The floor, 1 high and
  // centred at y = -0.5, therefore has its top at y = 0. Layer and position are set before the
  // collider is added, so setting up an item never moves a collider or changes its layer.
  SceneObject& Item(const std::string& name, int layer, const Vec3& position, const Vec3& size, bool trigger,
                    SceneObject* parent = nullptr) {
    SceneObject& item = world.CreateObject(name, parent);
    item.SetLayer(layer);
    item.GetTransform().SetPosition(position);
    item.AddComponent<BoxCollider>(size, trigger);
    return item;
  }

  // The parts one unit apart from `head` on along +z.
  void PlaceChain(float head) {
    std::vector<PhysicsWorld::ChainPlacement> placements;
    for (std::size_t i = 0; i < parts.size(); ++i)
      placements.push_back({parts[i], {0, 0.5f, head + static_cast<float>(i)}});
    PhysicsWorld::PlaceChain(placements, 0, Quat::Identity(), {1, 1, 1});
  }

  // Every question asked of the kept queries and of the full ones; a difference fails.
  void AskAndCompare(const std::string& when) {
    for (std::size_t i = 0; i < std::size(kRays); ++i) {
      SCOPED_TRACE(when + ", ray " + std::to_string(i));
      const Ray& ray = kRays[i];
      RayHit kept;
      RayHit full;
      // The kept query is asked before the full one, so it has to notice a change by itself and
      // cannot lean on work the full query has just done.
      const bool keptHit = rays[i].Cast(Physics(), ray.origin, ray.direction, ray.length, kMask, kept, rule);
      const bool fullHit = Physics().CastRay(ray.origin, ray.direction, ray.length, kMask, full, rule);
      ASSERT_EQ(keptHit, fullHit);
      ASSERT_EQ(kept.hit, full.hit);
      if (!full.hit) continue;
      // Bytes are compared instead of values, so even a last-bit rounding difference or a zero of
      // the other sign fails.
      EXPECT_EQ(std::memcmp(&kept.distance, &full.distance, sizeof full.distance), 0);
      EXPECT_EQ(std::memcmp(&kept.point, &full.point, sizeof full.point), 0);
      EXPECT_EQ(std::memcmp(&kept.normal, &full.normal, sizeof full.normal), 0);
      EXPECT_EQ(kept.collider.Get(), full.collider.Get());
    }
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
      SCOPED_TRACE(when + ", box " + std::to_string(i));
      const Box& box = kBoxes[i];
      // The full query's buffer lives as long as the kept one: the slots past an answer's
      // count keep earlier finds in both, and a reader of every slot sees the same.
      std::vector<Handle<Collider>>& full = fullFound[i];
      const int keptCount = boxes[i].Overlap(Physics(), box.centre, box.half, box.orientation, kMask, rule);
      const int fullCount = Physics().OverlapBox(box.centre, box.half, box.orientation, full, kMask, rule);
      ASSERT_EQ(keptCount, fullCount);
      // Both sizes are the room of the buffer, not the number found, so the loop below also covers
      // slots past the count.
      ASSERT_EQ(boxes[i].Found().size(), full.size());
      for (std::size_t slot = 0; slot < full.size(); ++slot)
        EXPECT_EQ(boxes[i].Found()[slot].Get(), full[slot].Get()) << "slot " << slot;
    }
  }

  // Declared first, so it is built before the queries and buffers below and destroyed after them,
  // while they may still hold handles to its colliders.
  engine::core::World world;
  TriggerRule rule;
  SceneObject* floor = nullptr;
  SceneObject* pad = nullptr;
  SceneObject* other = nullptr;
  SceneObject* snake = nullptr;
  std::vector<BoxCollider*> parts;
  // One kept query per question, so that asking the others in between does not replace what it
  // holds.
  std::array<KeptRayCast, std::size(kRays)> rays;
  // A new entry in kBoxes needs a room in kBoxRoom and an initialiser both here and in fullFound,
  // where a forgotten one would leave an empty buffer.
  std::array<KeptBoxOverlap, std::size(kBoxes)> boxes{KeptBoxOverlap(kBoxRoom[0]), KeptBoxOverlap(kBoxRoom[1]),
                                                      KeptBoxOverlap(kBoxRoom[2])};
  std::array<std::vector<Handle<Collider>>, std::size(kBoxes)> fullFound{std::vector<Handle<Collider>>(kBoxRoom[0]),
                                                                         std::vector<Handle<Collider>>(kBoxRoom[1]),
                                                                         std::vector<Handle<Collider>>(kBoxRoom[2])};
};

// What a change must do to the version of the asked layers: leave it equal, make it differ, or,
// for Either, go unchecked, so that only the answers count.
enum class Count { Stands, MovesOn, Either };

struct Change {
  const char* what;
  std::function<void(KeptScene&)> apply;
  Count count;
};

const std::vector<Change>& Changes() {
  // Built once and shared by all trigger rules. The lambdas capture nothing and work only on the
  // scene passed in, so an entry may destroy objects without affecting later runs.
  static const std::vector<Change> changes = {
      {"nothing changes", [](KeptScene&) {}, Count::Stands},
      {"a box of another layer moves", [](KeptScene& s) { s.other->GetTransform().SetPosition({0, 0.5f, 5}); },
       Count::Stands},
      {"the chain is placed where it was", [](KeptScene& s) { s.PlaceChain(5.0f); }, Count::Stands},
      {"the floor moves down", [](KeptScene& s) { s.floor->GetTransform().SetPosition({0, -1.5f, 0}); },
       Count::MovesOn},
      {"the floor is turned", [](KeptScene& s) { s.floor->GetTransform().SetRotation(Quat::AngleAxis(20, Vec3::Right())); },
       Count::MovesOn},
      {"the floor grows", [](KeptScene& s) { s.floor->GetComponent<BoxCollider>()->SetSize({10, 3, 30}); },
       Count::MovesOn},
      {"the floor's parent moves",
       [](KeptScene& s) {
         SceneObject& base = s.world.CreateObject("Base");
         s.floor->SetParent(&base, true);
         // The last write goes to the parent's transform, so the floor's new pose has to be
         // noticed through its ancestor.
         base.GetTransform().SetPosition({0, 0.3f, 0});
       },
       Count::MovesOn},
      {"a box appears on the ground",
       [](KeptScene& s) { s.Item("New", kGround, {0, 0.5f, 0}, {1, 1, 1}, false); }, Count::MovesOn},
      {"the floor's object is switched off", [](KeptScene& s) { s.floor->SetActive(false); }, Count::MovesOn},
      {"the floor's collider is disabled", [](KeptScene& s) { s.floor->GetComponent<BoxCollider>()->SetEnabled(false); },
       Count::MovesOn},
      {"the pad is destroyed, within the frame", [](KeptScene& s) { s.world.Destroy(*s.pad); }, Count::Either},
      {"the pad is destroyed and the frame ends",
       [](KeptScene& s) {
         s.world.Destroy(*s.pad);
         // Ending the frame completes the destruction, so a leftover slot that held the pad must
         // now read as null in both buffers.
         s.world.Step();
       },
       Count::MovesOn},
      {"the pad stops being a trigger", [](KeptScene& s) { s.pad->GetComponent<BoxCollider>()->SetTrigger(false); },
       Count::MovesOn},
      {"queries stop hitting triggers", [](KeptScene& s) { s.Physics().SetQueriesHitTriggers(false); }, Count::MovesOn},
      {"the floor leaves the asked layers", [](KeptScene& s) { s.floor->SetLayer(kElsewhere); }, Count::MovesOn},
      {"a box of another layer joins the asked layers",
       [](KeptScene& s) {
         // Moved while still on the unasked layer, then switched: the queries must find it at its
         // new place. Its top is at y = 1, so the first ray now stops after 4 units instead of 5.
         s.other->GetTransform().SetPosition({0, 0.5f, 0});
         s.other->SetLayer(kGround);
       },
       Count::MovesOn},
      {"the layer rules change", [](KeptScene& s) { s.Physics().SetLayers(engine::physics::PhysicsLayers()); },
       Count::MovesOn},
      {"the chain moves on", [](KeptScene& s) { s.PlaceChain(5.5f); }, Count::MovesOn},
      {"one part is placed on its own",
       [](KeptScene& s) { s.parts[0]->PlaceAt({0, 0.5f, 1}, Quat::Identity(), {1, 1, 1}); }, Count::MovesOn},
      {"the chain's parts are turned", [](KeptScene& s) { s.parts[1]->PlaceAt({0, 0.5f, 6}, Quat::AngleAxis(45, Vec3::Up()), {1, 1, 1}); },
       Count::MovesOn},
      {"a part stops being placed by its owner", [](KeptScene& s) { s.parts[2]->SetPlacedByOwner(false); },
       Count::MovesOn},
      {"the first part is cut away, within the frame", [](KeptScene& s) { s.world.Destroy(s.parts[0]->Object()); },
       Count::Either},
  };
  return changes;
}

TEST(KeptQueryTest, AfterEveryKindOfChangeAnswersAsTheFullQueries) {
  for (const TriggerRule rule : {TriggerRule::Global, TriggerRule::Ignore, TriggerRule::Include}) {
    for (const Change& change : Changes()) {
      SCOPED_TRACE(std::string(change.what) + ", trigger rule " + std::to_string(static_cast<int>(rule)));
      KeptScene scene(rule);
      scene.AskAndCompare("first questions");
      // With nothing changed in between, this round puts the kept queries in a position to repeat
      // their answers.
      scene.AskAndCompare("asked again");
      const std::uint64_t before = scene.Physics().LayersVersion(kMask);
      change.apply(scene);
      // Read before any further query, so the version must reflect the change without a query to
      // bring it up to date.
      const std::uint64_t after = scene.Physics().LayersVersion(kMask);
      if (change.count == Count::Stands) {
        EXPECT_EQ(after, before);
      } else if (change.count == Count::MovesOn) {
        EXPECT_NE(after, before);
      }
      scene.AskAndCompare("after the change");
      scene.AskAndCompare("asked again after the change");
    }
  }
}

TEST(KeptQueryTest, TheQuestionItselfDecides) {
  // The same world, a little different questions: each one is answered for itself.
  KeptScene scene(TriggerRule::Global);
  KeptRayCast ray;
  RayHit hit;
  ASSERT_TRUE(ray.Cast(scene.Physics(), {0, 5, 0}, Vec3::Down(), 10.0f, kMask, hit));
  EXPECT_FLOAT_EQ(hit.distance, 5.0f);
  // The floor is 5 units away, so a length of 4 falls short although the longer ray has just hit
  // it.
  EXPECT_FALSE(ray.Cast(scene.Physics(), {0, 5, 0}, Vec3::Down(), 4.0f, kMask, hit));
  ASSERT_TRUE(ray.Cast(scene.Physics(), {2, 5, 0}, Vec3::Down(), 10.0f, kMask, hit));
  EXPECT_EQ(&hit.collider->Object(), scene.pad);
  // The parts reach only 0.4 to either side of x = 0, so a ray at x = 2 passes them all.
  EXPECT_FALSE(ray.Cast(scene.Physics(), {2, 5, 0}, Vec3::Down(), 10.0f, MaskOfLayer(kPart), hit));
  ASSERT_TRUE(ray.Cast(scene.Physics(), {2, 5, 0}, Vec3::Down(), 10.0f, kMask, hit, TriggerRule::Ignore));
  EXPECT_EQ(&hit.collider->Object(), scene.floor);
  // Questions that look at nothing answer nothing, kept or not.
  EXPECT_FALSE(ray.Cast(scene.Physics(), {0, 5, 0}, Vec3::Zero(), 10.0f, kMask, hit));
  EXPECT_FALSE(ray.Cast(scene.Physics(), {0, 5, 0}, Vec3::Down(), 10.0f, 0, hit));
  // The cast with TriggerRule::Ignore had filled this in with the floor, so a miss has to clear
  // it.
  EXPECT_FALSE(hit.hit);

  KeptBoxOverlap box(1);
  const Box& overPad = kBoxes[0];
  // Floor and pad both overlap this box, but the count stops at the single slot.
  EXPECT_EQ(box.Overlap(scene.Physics(), overPad.centre, overPad.half, overPad.orientation, kMask), 1);
  EXPECT_EQ(&box.Found()[0]->Object(), scene.floor);  // the first of the two to register
  EXPECT_EQ(box.Overlap(scene.Physics(), overPad.centre + Vec3{0, 5, 0}, overPad.half, overPad.orientation, kMask), 0);
  EXPECT_EQ(box.Overlap(scene.Physics(), overPad.centre, overPad.half, overPad.orientation, 0), 0);
  KeptBoxOverlap wide(kBoxRoom[2]);
  const Box& overChain = kBoxes[2];
  EXPECT_EQ(wide.Overlap(scene.Physics(), overChain.centre, overChain.half, overChain.orientation, kMask), 5)
      << "the floor and the four parts";
}

TEST(KeptQueryTest, HoldsOneToItsMostColliders) {
  EXPECT_THROW(KeptBoxOverlap(0), std::invalid_argument);
  EXPECT_THROW(KeptBoxOverlap(KeptBoxOverlap::kMaxFound + 1), std::invalid_argument);
  // The buffer has its full size from construction, before any question is asked.
  EXPECT_EQ(KeptBoxOverlap(KeptBoxOverlap::kMaxFound).Found().size(), KeptBoxOverlap::kMaxFound);
}

}  // namespace
}  // namespace coiltest
