/*
 * Checks that ride and path components get their settings from level content rather than from
 * constructor arguments. The fixture registers the component types, loads a template and
 * instantiates it into the world; the tests then find objects by name and compare what their
 * components compute with the values the level is expected to hold.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MovementTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "game/snake/movement/FallingRotationElement.h"
#include "game/snake/movement/PathCreatorHandler.h"
#include "game/snake/movement/RotationElement.h"
#include "game/snake/movement/RotationMovement.h"

namespace {

using common::Vec3;
using engine::core::SceneObject;
using game::snake::movement::FallingRotationElement;
using game::snake::movement::PathCreatorHandler;
using game::snake::movement::RotationElement;
using game::snake::movement::RotationMovement;
using movementtest::ExpectNear;

struct MovementContentTest : ::testing::Test {
  engine::core::World world;
  // Declared after the world because its initializer installs the store there; SetUp needs both.
  std::shared_ptr<engine::assets::ResourceStore> store = movementtest::ProvideAssetServices(world);
  SceneObject* level = nullptr;

  void SetUp() override {
    auto asset = store->Load<engine::assets::Template>("Templates/RideAndPath");
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the level
    // unchecked.
    ASSERT_NE(asset, nullptr);
    level = asset->Instantiate(world);
    ASSERT_NE(level, nullptr);
  }

  std::shared_ptr<RotationMovement> Ask(RotationElement& element, const Vec3& head) const {
    auto ride = std::dynamic_pointer_cast<RotationMovement>(element.GetMovement(head));
    game::configs::MovementConfig::Values values;
    values.forwardSpeed = 1.0f;
    ride->SetConfig(game::configs::MovementConfig(values));
    return ride;
  }
};

TEST_F(MovementContentTest, RotationElementsReadTheirRideFromTheLevel) {
  auto* spiral = level->FindChild("Spiral")->GetComponent<RotationElement>();
  ASSERT_NE(spiral, nullptr);
  auto ride = Ask(*spiral, {-1.0f, 0.5f, 9.0f});
  EXPECT_EQ(ride->RotationDirection(), -1.0f);
  ExpectNear(ride->AxisObject()->GetTransform().Position(), {0.0f, 1.5f, 10.0f});

  // One rotation step from the entry point (0, 3, 10): 0.3 along the axis at 3 per second,
  // 1.5 from it.
  ride->SetPosition({0.0f, 3.0f, 10.0f});
  Vec3 step;
  ride->GetMovementVector(0.1f, Vec3::Zero(), step);  // the entry ends at once
  ride->GetMovementVector(0.1f, Vec3::Zero(), step);
  const Vec3 head = Vec3{0.0f, 3.0f, 10.0f} + step;
  // The axis position is read after the step and must have moved along with the ride: from its old
  // place the head would be about 1.53 away, the root of 1.5² + 0.3².
  EXPECT_NEAR(common::Distance(head, ride->AxisObject()->GetTransform().Position()), 1.5f, 1e-4f);
  EXPECT_FLOAT_EQ(ride->Progress(), 0.3f / 6.0f);

  auto* post = level->FindChild("Post")->GetComponent<FallingRotationElement>();
  ASSERT_NE(post, nullptr);
  // The ride is dropped; only the rotation the element reports after the request matters here.
  Ask(*post, {0.0f, 2.0f, 30.0f});
  // EndValue faces +x, so the post's up axis is to be brought onto +x.
  EXPECT_LT(common::Angle(post->TargetRotation(), common::Quat::FromToRotation(Vec3::Up(), Vec3::Right())), 0.01f);
}

TEST_F(MovementContentTest, EnemySteersByThePathTheLevelGivesIt) {
  auto* steering = level->FindChild("Enemy")->GetComponent<PathCreatorHandler>();
  ASSERT_NE(steering, nullptr);
  // Sideways input is the offset over the road width, clamped to 0.01. With width 4, a path more
  // than 0.04 to the left already gives -0.01.
  ExpectNear(steering->GetInputVector({3.0f, 0.5f, 2.0f}, 0.1f, 4.0f), {-0.01f, 0.0f, 1.0f}, 1e-6f);
}

}  // namespace
