/*
 * Casts rays into small scenes whose hit distances can be worked out by hand, and checks which
 * collider is met, how far away, and with what normal. The scenes cover boxes, spheres and ramps,
 * layer masks and trigger rules, and colliders that are moved, scaled, switched off or destroyed.
 * Most casts follow a change without a frame in between, so they also prove that queries see the
 * current state of the scene. The crowd test compares the answers with a plain search through its
 * boxes.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/ExpectVec.h"

namespace coiltest {
namespace {

using common::LayerMask;
using common::MaskOfLayer;
using common::Vec3;
using engine::physics::CollisionMesh;
using engine::physics::MeshCollider;
using engine::physics::RayHit;
using engine::physics::TriggerRule;

constexpr float kTolerance = 1e-4f;

// Adds a default tolerance to the shared helper. The call names the outer namespace because a
// plain ExpectNear would find this function again and recurse.
void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = kTolerance) {
  coiltest::ExpectNear(actual, expected, tolerance);
}

class RayCastTest : public PhysicsFixture {};

TEST_F(RayCastTest, NearestHitWinsWithDistancePointNormalAndCollider) {
  Box("Far", {0, 0, 10}, {2, 2, 2}, false);
  auto& nearBox = Box("Near", {0, 0, 5}, {2, 2, 2}, false);
  Box("Behind", {0, 0, -5}, {2, 2, 2}, false);

  RayHit hit;
  // The direction is 3 long, yet the distance comes back in world units: the near box is 2 deep
  // around z = 5, so its front face is at 4.
  ASSERT_TRUE(Physics().CastRay({0, 0, 0}, {0, 0, 3}, 100.0f, ~LayerMask{0}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
  ExpectNear(hit.point, {0, 0, 4});
  ExpectNear(hit.normal, {0, 0, -1});
  ASSERT_NE(hit.collider.Get(), nullptr);
  EXPECT_EQ(&hit.collider->Object(), &nearBox);

  // The front face is at 4, so a ray of length 3.9 stops just short of it.
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 3.9f, ~LayerMask{0}));

  // A ray that starts inside a box does not hit that box.
  ASSERT_TRUE(Physics().CastRay({0, 0, 5}, {0, 0, 1}, 100.0f, ~LayerMask{0}, hit));
  EXPECT_EQ(hit.collider->Object().Name(), "Far");
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
}

TEST_F(RayCastTest, MasksAndTriggerRulesDecideWhatIsHit) {
  Box("Solid", {0, 0, 10}, {2, 2, 2}, false, 8);
  Box("Trigger", {0, 0, 5}, {2, 2, 2}, true, 11);

  // The trigger stands in front of the solid box, so it is the answer whenever mask and rule let
  // it count, and the solid box shows that it was passed over.
  struct Case {
    LayerMask mask;
    TriggerRule rule;
    bool globalHitsTriggers;
    const char* expected;  // name of the object hit, or "" for no hit
  };
  const Case cases[] = {
      {~LayerMask{0}, TriggerRule::Include, false, "Trigger"},
      {~LayerMask{0}, TriggerRule::Ignore, true, "Solid"},
      {~LayerMask{0}, TriggerRule::Global, true, "Trigger"},
      {~LayerMask{0}, TriggerRule::Global, false, "Solid"},
      {MaskOfLayer(8), TriggerRule::Include, true, "Solid"},
      {MaskOfLayer(11), TriggerRule::Include, true, "Trigger"},
      {MaskOfLayer(11), TriggerRule::Ignore, true, ""},
      {MaskOfLayer(3), TriggerRule::Include, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("expected ") + c.expected + ", mask " + std::to_string(c.mask));
    // The world's setting matters only under the Global rule. The first two cases set it against
    // their own rule to show that Include and Ignore override it.
    Physics().SetQueriesHitTriggers(c.globalHitsTriggers);
    // A fresh result for each case, so that a hit left over from the case before cannot be taken
    // for this one's.
    RayHit hit;
    const bool found = Physics().CastRay({0, 0, 0}, {0, 0, 1}, 50.0f, c.mask, hit, c.rule);
    EXPECT_EQ(found, std::string(c.expected) != "");
    EXPECT_EQ(hit.hit, found);
    if (found) {
      EXPECT_EQ(hit.collider->Object().Name(), c.expected);
    }
  }
}

TEST_F(RayCastTest, GlobalRuleCountsTriggersByDefault) {
  Box("Trigger", {0, 0, 5}, {2, 2, 2}, true);
  EXPECT_TRUE(Physics().QueriesHitTriggers());
  EXPECT_TRUE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 50.0f, ~LayerMask{0}));
}

TEST_F(RayCastTest, DistanceAndNormalOnARampAndItsScaledCopy) {
  // A wedge 2 wide and 4 long rising to 2 at its far end: 1 high over its middle.
  auto& ramp = world.CreateObject("Ramp");
  ramp.SetLayer(10);
  ramp.AddComponent<MeshCollider>(CollisionMesh::Ramp(2.0f, 4.0f, 2.0f));
  const LayerMask ground = Physics().Layers().MaskOf({"Ground"});
  // The slope climbs 2 over a run of 4, along (0, 2, 4). The normal is at right angles to that: 2
  // * 4 - 4 * 2 = 0.
  const Vec3 slopeNormal = common::Normalize(Vec3{0, 4, -2});

  RayHit down;
  // The height at z is (z + 2) / 2, which is 1 at the middle, so the ray from 5 travels 4.
  ASSERT_TRUE(Physics().CastRay({0, 5, 0}, Vec3::Down(), 100.0f, ground, down));
  EXPECT_NEAR(down.distance, 4.0f, kTolerance);
  ExpectNear(down.normal, slopeNormal);

  // Running into the slope at height 0.5 meets it at z = -1.
  RayHit ahead;
  ASSERT_TRUE(Physics().CastRay({0, 0.5f, -5}, Vec3::Forward(), 10.0f, ground, ahead));
  EXPECT_NEAR(ahead.distance, 4.0f, kTolerance);
  ExpectNear(ahead.normal, slopeNormal);

  // Twice as high: 2 over the middle, and a steeper normal.
  ramp.GetTransform().SetLocalScale({1, 2, 1});
  // The slope now climbs 4 over the same run of 4, so its normal leans back by 45 degrees.
  ASSERT_TRUE(Physics().CastRay({0, 5, 0}, Vec3::Down(), 100.0f, ground, down));
  EXPECT_NEAR(down.distance, 3.0f, kTolerance);
  ExpectNear(down.normal, common::Normalize(Vec3{0, 4, -4}));

  // A second ramp of the same mesh elsewhere keeps its own scale; switching the first off and
  // on again changes neither.
  auto& copy = world.CreateObject("Copy");
  copy.SetLayer(10);
  copy.GetTransform().SetPosition({10, 0, 0});
  // Both colliders now use one mesh object, so a scale stored in the mesh would show up in the
  // other ramp.
  copy.AddComponent<MeshCollider>(ramp.GetComponent<MeshCollider>()->Mesh());
  auto* first = ramp.GetComponent<MeshCollider>();
  first->SetEnabled(false);
  first->SetEnabled(true);
  ASSERT_TRUE(Physics().CastRay({10, 5, 0}, Vec3::Down(), 100.0f, ground, down));
  EXPECT_NEAR(down.distance, 4.0f, kTolerance);
  ASSERT_TRUE(Physics().CastRay({0, 5, 0}, Vec3::Down(), 100.0f, ground, down));
  EXPECT_NEAR(down.distance, 3.0f, kTolerance);
}

TEST_F(RayCastTest, ColliderFollowsItsObjectWithoutAFrame) {
  auto& parent = world.CreateObject("Parent");
  auto& box = Box("Box", {0, 0, 0}, {1, 1, 1}, false, 0, &parent);
  // The offset is in the box's own space, so the parent's scale and rotation set below apply to it
  // as well.
  box.GetComponent<engine::physics::BoxCollider>()->SetCentre({0, 0, 1});

  // Scale 2 and a quarter turn about up: the centre offset (0, 0, 1) becomes (2, 0, 0) in
  // the world and the box is 2 wide.
  parent.GetTransform().SetLocalScale({2, 2, 2});
  parent.GetTransform().SetRotation(common::Quat::AngleAxis(90.0f, Vec3::Up()));
  parent.GetTransform().SetPosition({0, 0, 10});
  RayHit hit;
  // The box ends up around (2, 0, 10) and reaches 1 to each side, so its top is at 1 and the ray
  // from 5 travels 4.
  ASSERT_TRUE(Physics().CastRay({2, 5, 10}, Vec3::Down(), 10.0f, ~LayerMask{0}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, kTolerance);
  // This ray would hit if the centre offset were ignored. The next one, at x = 2.9, would miss if
  // the size were not scaled, since the box would then end at 2.5.
  EXPECT_FALSE(Physics().CastRay({0, 5, 10}, Vec3::Down(), 10.0f, ~LayerMask{0}));
  EXPECT_TRUE(Physics().CastRay({2.9f, 5, 10}, Vec3::Down(), 10.0f, ~LayerMask{0}));
}

TEST_F(RayCastTest, SphereHitAndDegenerateRays) {
  auto& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({0, 0, 6});
  ball.AddComponent<engine::physics::SphereCollider>(1.0f);

  RayHit hit;
  ASSERT_TRUE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 20.0f, ~LayerMask{0}, hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  ExpectNear(hit.normal, {0, 0, -1});

  // A zero direction, a zero length and an empty mask each give no hit and leave the caller's
  // result alone. The 42 is a marker that would show any write to the distance.
  RayHit untouched;
  untouched.distance = 42.0f;
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, Vec3::Zero(), 20.0f, ~LayerMask{0}, untouched));
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 0.0f, ~LayerMask{0}, untouched));
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 20.0f, 0, untouched));
  EXPECT_FALSE(untouched.hit);
  EXPECT_EQ(untouched.distance, 42.0f);
}

// Rays through a crowd of boxes, whose broadphase trees have many levels, find the nearest
// box a ray meets, the same as looking at every box in turn: rays along the row from both
// ends and from within it, at heights that miss some boxes, and down onto it from above,
// before and after boxes moved, were switched off and destroyed.
TEST_F(RayCastTest, RaysThroughACrowdMeetTheNearestBox) {
  constexpr int kBoxes = 120;
  constexpr float kHalf = 0.25f;
  std::vector<engine::core::SceneObject*> boxes;
  std::vector<Vec3> centres;
  for (int i = 0; i < kBoxes; ++i) {
    // The boxes stand 1.3 apart at three heights and two depths. Rays run at z = 0.1, within 0.25
    // of both depths, so height alone decides which boxes a ray along the row can meet.
    centres.push_back({1.3f * static_cast<float>(i), 0.3f * static_cast<float>(i % 3), 0.2f * static_cast<float>(i % 2)});
    boxes.push_back(&Box("Box" + std::to_string(i), centres.back(), {2 * kHalf, 2 * kHalf, 2 * kHalf}, i % 4 == 0));
  }
  std::vector<bool> live(kBoxes, true);
  // The nearest box along an axis-aligned ray, by looking at every live box.
  const auto nearest = [&](const Vec3& origin, const Vec3& direction) {
    float best = 1e9f;
    int found = -1;
    for (int i = 0; i < kBoxes; ++i) {
      if (!live[static_cast<std::size_t>(i)]) continue;
      const Vec3 offset = centres[static_cast<std::size_t>(i)] - origin;
      // Splits the offset into the part along the ray and the part across it. The box is met when
      // the part across stays within half its size on each axis.
      const float along = common::Dot(offset, direction);
      const Vec3 across = offset - direction * along;
      if (std::abs(across.x) > kHalf || std::abs(across.y) > kHalf || std::abs(across.z) > kHalf) continue;
      const float entry = along - kHalf;
      // An entry at or behind the origin is skipped, which matches CastRay's rule that a ray
      // starting inside a box does not hit that box.
      if (entry <= 0.0f || entry >= best) continue;
      best = entry;
      found = i;
    }
    return found < 0 ? std::string("none") : "Box" + std::to_string(found);
  };
  int hits = 0;
  const auto compare = [&] {
    // The first start, -1, lies before the row. Rays along the row begin 0.65 past a box position,
    // midway between neighbours, while rays going down begin right above one.
    for (int start = -1; start < kBoxes; start += 7) {
      for (const float y : {0.0f, 0.3f, 0.6f, 0.1f}) {
        for (const Vec3& direction : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, -1, 0}}) {
          const Vec3 origin = direction.y < 0 ? Vec3{1.3f * static_cast<float>(start), 5.0f, 0.1f}
                                              : Vec3{1.3f * static_cast<float>(start) + 0.65f, y, 0.1f};
          SCOPED_TRACE("from " + std::to_string(origin.x) + ", " + std::to_string(origin.y));
          RayHit hit;
          // Every fourth box is a trigger, and the search above makes no difference between them,
          // so the cast has to include triggers.
          const std::string name =
              Physics().CastRay(origin, direction, 500.0f, ~LayerMask{0}, hit, TriggerRule::Include)
                  ? hit.collider->Object().Name()
                  : "none";
          EXPECT_EQ(name, nearest(origin, direction));
          hits += name != "none" ? 1 : 0;
        }
      }
    }
  };
  compare();
  // The search reads centres and live by reference, so each change to a box has to be repeated
  // there before the next comparison.
  for (int i = 5; i < kBoxes; i += 9) {
    centres[static_cast<std::size_t>(i)].y += 0.3f;
    boxes[static_cast<std::size_t>(i)]->GetTransform().SetPosition(centres[static_cast<std::size_t>(i)]);
  }
  for (int i = 2; i < kBoxes; i += 11) {
    boxes[static_cast<std::size_t>(i)]->GetComponent<engine::physics::BoxCollider>()->SetEnabled(false);
    live[static_cast<std::size_t>(i)] = false;
  }
  // Box 112 was already switched off by the loop above, so this also destroys a collider that is
  // disabled.
  for (int i = 8; i < kBoxes; i += 13) {
    world.Destroy(*boxes[static_cast<std::size_t>(i)]);
    live[static_cast<std::size_t>(i)] = false;
  }
  // Compared once before the frame is stepped and once after it, since moved and removed boxes
  // must give the right answer both times.
  compare();
  world.Step();
  compare();
  // Each comparison casts 18 * 4 * 3 = 216 rays, 648 in all. The bound keeps the test from passing
  // on rays that mostly meet nothing.
  EXPECT_GT(hits, 200);
}

TEST_F(RayCastTest, SwitchedOffAndDestroyedCollidersAreNotHit) {
  auto& box = Box("Box", {0, 0, 5}, {2, 2, 2}, false);
  auto* collider = box.GetComponent<engine::physics::BoxCollider>();
  collider->SetEnabled(false);
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 20.0f, ~LayerMask{0}));
  collider->SetEnabled(true);
  EXPECT_TRUE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 20.0f, ~LayerMask{0}));
  // Switching off the whole object must hide its collider just as disabling the component did.
  box.SetActive(false);
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 20.0f, ~LayerMask{0}));
  box.SetActive(true);
  world.Destroy(box);
  // A destroyed object is out of reach of rays at once, before any frame. The count of colliders
  // is checked only after the step.
  EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, 1}, 20.0f, ~LayerMask{0}));
  world.Step();
  EXPECT_EQ(Physics().ColliderCount(), 0);
}

}  // namespace
}  // namespace coiltest
