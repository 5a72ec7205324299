#include <functional>

#include <gtest/gtest.h>

#include "GroundScene.h"
#include "game/snake/movement/BaseSnakeMovement.h"

namespace {

using common::Vec3;
using game::snake::movement::BaseSnakeMovement;
using movementtest::ExpectNear;

constexpr float kStep = 0.1f;        // seconds
constexpr float kForwardStep = 0.5f;  // ForwardSpeed x kStep
constexpr float kHeadHeight = 0.5f;  // GroundDistance above a ground top at 0

struct BaseSnakeMovementTest : ::testing::Test, movementtest::GroundScene {
  BaseSnakeMovement movement;

  void SetUp() override {
    movement.SetConfig(movementtest::TestMovementConfig());
    movement.Initialize(physics, kGroundMask, 0.5f);
  }

  Vec3 Step(const Vec3& head, const Vec3& input) {
    movement.SetPosition(head);
    Vec3 result{99.0f, 99.0f, 99.0f};
    movement.GetMovementVector(kStep, input, result);
    return result;
  }
};

TEST_F(BaseSnakeMovementTest, OnGroundAtTheKeptHeightTheFingerDecidesTheStep) {
  AddSlab(0.0f, 0.0f, 8.0f, 40.0f);
  const Vec3 head{0.0f, kHeadHeight, 0.0f};

  EXPECT_EQ(Step(head, Vec3::Zero()), Vec3::Zero());
  ExpectNear(Step(head, {0.0f, 0.0f, 1.0f}), {0.0f, 0.0f, kForwardStep});
  // input.y plays no part; input.x is a per-frame share of the road width (4).
  ExpectNear(Step(head, {0.05f, 7.0f, 1.0f}), {0.2f, 0.0f, kForwardStep});
  EXPECT_EQ(movement.FallSpeed(), 0.0f);
}

TEST_F(BaseSnakeMovementTest, WithTheFingerUpInTheAirTheHeadStillFalls) {
  const Vec3 head{0.0f, 10.0f, 0.0f};

  ExpectNear(Step(head, Vec3::Zero()), {0.0f, -10.0f * kStep * kStep, 0.0f});
  EXPECT_FLOAT_EQ(movement.FallSpeed(), 10.0f * kStep);
  ExpectNear(Step(head, Vec3::Zero()), {0.0f, -2.0f * 10.0f * kStep * kStep, 0.0f});
  EXPECT_FLOAT_EQ(movement.FallSpeed(), 2.0f * 10.0f * kStep);
}

TEST_F(BaseSnakeMovementTest, SidewaysStepPastTheRoadEdgeIsDroppedAndTheForwardPartKept) {
  AddSlab(0.0f, 0.0f, 4.0f, 40.0f);  // the road spans x in [-2, 2]; the body's radius is 0.5
  struct Case {
    float headX;
    float inputX;
    float expectedX;
  };
  const Case cases[] = {
      {1.2f, 0.1f, 0.0f},     // the body's edge would end at x = 2.1
      {1.0f, 0.1f, 0.4f},     // ... at x = 1.9: still on the road
      {1.2f, -0.1f, -0.4f},   // towards the middle
      {-1.2f, -0.1f, 0.0f},   // the left edge
      {1.7f, 0.0f, 0.0f},     // no sideways step: probed on the +x side, nothing to drop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "head x " << c.headX << ", input x " << c.inputX);
    ExpectNear(Step({c.headX, kHeadHeight, 0.0f}, {c.inputX, 0.0f, 1.0f}), {c.expectedX, 0.0f, kForwardStep});
  }
}

TEST_F(BaseSnakeMovementTest, RoadEdgeProbeCountsTriggerVolumesAsGround) {
  physics.SetQueriesHitTriggers(false);
  AddSlab(0.0f, 0.0f, 4.0f, 40.0f);
  auto& shoulder = MakeGroundObject("Shoulder", {3.0f, -0.5f, 0.0f});
  shoulder.AddComponent<engine::physics::BoxCollider>(Vec3{2.0f, 1.0f, 40.0f}, true);

  ExpectNear(Step({1.2f, kHeadHeight, 0.0f}, {0.1f, 0.0f, 1.0f}), {0.4f, 0.0f, kForwardStep});
}

TEST_F(BaseSnakeMovementTest, WallAtAnAngleTurnsTheStepAlongItAtFullForwardSpeed) {
  AddSlab(0.0f, 0.0f, 20.0f, 40.0f);
  struct Case {
    float yawDegrees;
    float headZ;
    float inputZ;  // a short step is stretched to the full forward step
    float expectedX;
  };
  const float along = kForwardStep * 0.70710678f;
  const Case cases[] = {
      {45.0f, 0.5f, 1.0f, -along},
      {45.0f, 0.8f, 0.2f, -along},
      {-45.0f, 0.5f, 1.0f, along},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wall yaw " << c.yawDegrees << ", input z " << c.inputZ);
    auto& wall = AddWall({0.0f, 1.0f, 1.0f}, c.yawDegrees);
    const Vec3 step = Step({0.0f, kHeadHeight, c.headZ}, {0.0f, 0.0f, c.inputZ});
    ExpectNear(step, {c.expectedX, 0.0f, along});
    EXPECT_NEAR(step.Magnitude(), kForwardStep, 1e-4f);
    world.Destroy(wall);
    world.Step();
  }
}

TEST_F(BaseSnakeMovementTest, HeadOnIntoAWallTheStepIsZero) {
  AddSlab(0.0f, 0.0f, 20.0f, 40.0f);
  AddWall({0.0f, 1.0f, 1.0f}, 0.0f);

  ExpectNear(Step({0.0f, kHeadHeight, 0.5f}, {0.0f, 0.0f, 1.0f}), Vec3::Zero());
}

TEST_F(BaseSnakeMovementTest, RampAheadRedirectsTheStepUpwardsAtFullForwardSpeed) {
  AddSlab(0.0f, -10.0f, 8.0f, 20.0f);
  AddRamp(0.0f, 8.0f, 4.0f, 4.0f * 0.57735027f);  // 30 degrees
  const Vec3 flatStep = Step({0.0f, kHeadHeight, -2.0f}, {0.0f, 0.0f, 1.0f});
  ExpectNear(flatStep, {0.0f, 0.0f, kForwardStep});

  // The forward ray at head height meets the slope 0.866 past its foot.
  const Vec3 step = Step({0.0f, kHeadHeight, 0.4f}, {0.0f, 0.0f, 1.0f});
  EXPECT_NEAR(step.Magnitude(), kForwardStep, 1e-4f);
  EXPECT_GT(step.y, 0.2f);
  EXPECT_NEAR(step.x, 0.0f, 1e-5f);
}

TEST_F(BaseSnakeMovementTest, RunsOffALedgeFallsWithGravityAndLandsOnTheGroundBelow) {
  AddSlab(0.0f, -9.0f, 8.0f, 22.0f);        // upper road, ends at z = 2
  AddSlab(0.0f, 22.0f, 8.0f, 40.0f, -3.0f);  // lower road, top at y = -3
  Vec3 head{0.0f, kHeadHeight, 1.8f};
  const Vec3 forward{0.0f, 0.0f, 1.0f};

  // The first step whose candidate position has no ground below starts the fall.
  Vec3 step = Step(head, forward);
  ExpectNear(step, {0.0f, -10.0f * kStep * kStep, kForwardStep});
  EXPECT_FLOAT_EQ(movement.FallSpeed(), 10.0f * kStep);
  head += step;
  step = Step(head, forward);
  ExpectNear(step, {0.0f, -2.0f * 10.0f * kStep * kStep, kForwardStep});
  head += step;

  int airSteps = 2;
  while (movement.FallSpeed() != 0.0f && airSteps < 50) {
    head += Step(head, forward);
    ++airSteps;
  }
  ASSERT_EQ(movement.FallSpeed(), 0.0f) << "never landed";
  EXPECT_GT(airSteps, 3);
  for (int i = 0; i < 40; ++i) {
    head += Step(head, forward);
    EXPECT_GT(head.y, -3.0f);
    EXPECT_EQ(movement.FallSpeed(), 0.0f);
  }
  EXPECT_NEAR(head.y, -3.0f + kHeadHeight, 0.01f);
}

TEST_F(BaseSnakeMovementTest, ProbeReachesFurtherTheFasterTheHeadFalls) {
  // After ten steps in the air the fall speed is 10, so the ground probe reaches
  // GroundDistance + 10 x 0.1 = 1.5 below the head instead of the resting 2 x GroundDistance.
  struct Case {
    float groundBelow;
    bool lands;
  };
  const Case cases[] = {{1.3f, true}, {1.45f, true}, {1.6f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ground " << c.groundBelow << " below the head");
    BaseSnakeMovement falling;
    falling.SetConfig(movementtest::TestMovementConfig());
    falling.Initialize(physics, kGroundMask, 0.5f);
    const Vec3 head{0.0f, 50.0f, 0.0f};
    Vec3 step;
    falling.SetPosition(head);
    for (int i = 0; i < 10; ++i) falling.GetMovementVector(kStep, Vec3::Zero(), step);
    ASSERT_NEAR(falling.FallSpeed(), 10.0f, 1e-4f);

    auto& slab = AddSlab(0.0f, 0.0f, 8.0f, 8.0f, head.y - c.groundBelow);
    falling.GetMovementVector(kStep, Vec3::Zero(), step);
    EXPECT_EQ(falling.FallSpeed() == 0.0f, c.lands);
    world.Destroy(slab);
    world.Step();
  }
}

}  // namespace

TEST_F(BaseSnakeMovementTest, AHeadStandingStillSeesEveryChangeOfTheGroundBelowIt) {
  // The same step asked again and again while the ground under the head changes: the probe
  // reaches GroundDistance below the kept height (to y = -0.5 here), and just past it while
  // falling slowly.
  auto& slab = AddSlab(0.0f, 0.0f, 8.0f, 40.0f);
  engine::core::SceneObject* other = nullptr;
  const Vec3 head{0.0f, kHeadHeight, 0.0f};
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool falls;
  };
  const Change changes[] = {
      {"nothing", [] {}, false},
      {"nothing again", [] {}, false},
      {"the slab sinks out of reach", [&] { slab.GetTransform().SetPosition({0.0f, -1.2f, 0.0f}); }, true},
      {"the slab rises back", [&] { slab.GetTransform().SetPosition({0.0f, -0.5f, 0.0f}); }, false},
      {"nothing after landing", [] {}, false},
      {"the slab is switched off", [&] { slab.SetActive(false); }, true},
      {"the slab is switched on", [&] { slab.SetActive(true); }, false},
      {"the slab is turned across the road",
       [&] { slab.GetTransform().SetRotation(common::Quat::AngleAxis(90.0f, Vec3::Up())); }, false},
      {"the slab is shrunk to a strip aside",
       [&] {
         slab.GetComponent<engine::physics::BoxCollider>()->SetSize({8.0f, 0.1f, 40.0f});
         slab.GetTransform().SetPositionAndRotation({6.0f, -0.5f, 0.0f}, common::Quat::Identity());
       },
       true},
      {"the slab is back in place", [&] {
         slab.GetComponent<engine::physics::BoxCollider>()->SetSize({8.0f, 1.0f, 40.0f});
         slab.GetTransform().SetPositionAndRotation({0.0f, -0.5f, 0.0f}, common::Quat::Identity());
       }, false},
      {"the slab is destroyed", [&] { world.Destroy(slab); }, true},
      {"another slab appears", [&] { other = &AddSlab(0.0f, 0.0f, 2.0f, 2.0f); }, false},
      {"the frame ends", [&] { world.Step(); }, false},
      {"the other slab's collider is disabled",
       [&] { other->GetComponent<engine::physics::BoxCollider>()->SetEnabled(false); }, true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    const Vec3 step = Step(head, Vec3::Zero());
    if (change.falls) {
      EXPECT_LT(step.y, 0.0f);
      EXPECT_GT(movement.FallSpeed(), 0.0f);
    } else {
      EXPECT_EQ(step, Vec3::Zero());
      EXPECT_EQ(movement.FallSpeed(), 0.0f);
    }
  }
}
