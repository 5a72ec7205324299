/*
 * Checks the front end that works out the snake's displacement for each step: the road movement
 * answers until a modifier is installed, and the modifier answers until it is replaced or removed.
 * A step only returns a displacement, so a test that wants the head to travel must write the new
 * position back itself. A scripted modifier with a fixed answer isolates the handing over of
 * settings, position, input and time step, while the last test installs a real rotation ride whose
 * completion event removes it in mid-step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GroundScene.h"
#include "engine/core/LogCapture.h"
#include "game/snake/movement/RotationElement.h"
#include "game/snake/movement/RotationMovement.h"
#include "game/snake/movement/SnakeMovement.h"

namespace {

using common::Vec3;
using engine::core::LogCapture;
using game::snake::movement::ISnakeMovement;
using game::snake::movement::SnakeMovement;
using movementtest::ExpectNear;

// With this step a displacement is a tenth of the speed: 5 units/s gives 0.5, and falling at 1
// unit/s gives 0.1.
constexpr float kStep = 0.1f;

// Answers a fixed displacement and records what the front end handed it.
class ScriptedMovement final : public ISnakeMovement {
 public:
  explicit ScriptedMovement(const Vec3& answer) : _answer(answer) {}

  const game::configs::MovementConfig& Config() const override { return _config; }
  void SetConfig(const game::configs::MovementConfig& config) override { _config = config; }
  Vec3 Position() const override { return _position; }
  void SetPosition(const Vec3& position) override { _position = position; }
  // The answer depends on neither position nor input, so a result equal to it shows that the front
  // end passed the modifier's displacement on unchanged.
  void GetMovementVector(float timeStep, const Vec3& input, Vec3& movement) override {
    lastTimeStep = timeStep;
    lastInput = input;
    ++steps;
    movement = _answer;
  }
  void Dispose() override { ++disposals; }

  float lastTimeStep = 0.0f;
  Vec3 lastInput;
  int steps = 0;
  int disposals = 0;

 private:
  Vec3 _answer;
  game::configs::MovementConfig _config;
  Vec3 _position;
};

struct SnakeMovementTest : ::testing::Test, movementtest::GroundScene {
  // The world comes from the GroundScene base, which is constructed before the members, so this
  // initialiser can already use it.
  engine::core::SceneObject& head = world.CreateObject("Snake");
  SnakeMovement movement;

  void SetUp() override {
    head.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    movement.Initialize(head, movementtest::TestMovementConfig(), 0.5f);
  }

  Vec3 Step(const Vec3& input) {
    // The filler is far from the expected displacements, so a movement that left its output
    // unwritten would fail the comparison.
    Vec3 result{99.0f, 99.0f, 99.0f};
    movement.GetMovementVector(kStep, input, result);
    return result;
  }
};

TEST_F(SnakeMovementTest, CastsAgainstTheLayerNamedGround) {
  EXPECT_EQ(movement.CastMask(), common::MaskOf(common::LayerType::Ground));
}

TEST_F(SnakeMovementTest, WithoutAModifierTheRoadMovementStepsFromTheHeadsPosition) {
  AddSlab(0.0f, 0.0f, 8.0f, 40.0f);
  ExpectNear(Step({0.0f, 0.0f, 1.0f}), {0.0f, 0.0f, 0.5f});

  head.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});  // lifted off the road: it falls
  ExpectNear(Step(Vec3::Zero()), {0.0f, -0.1f, 0.0f});
}

TEST_F(SnakeMovementTest, AnInstalledModifierTakesOverCompletelyWithTheFrontEndsRecord) {
  head.GetTransform().SetPosition({1.0f, 30.0f, 2.0f});  // no ground anywhere: the road movement would fall
  auto ride = std::make_shared<ScriptedMovement>(Vec3{0.25f, 0.0f, 0.0f});
  movement.SetMovementModifier(ride);

  EXPECT_EQ(ride->Config().ForwardSpeed(), movementtest::TestMovementConfig().ForwardSpeed());
  EXPECT_EQ(Step({0.3f, 0.0f, 1.0f}), (Vec3{0.25f, 0.0f, 0.0f}));
  EXPECT_EQ(ride->Position(), (Vec3{1.0f, 30.0f, 2.0f}));
  EXPECT_EQ(ride->lastInput, (Vec3{0.3f, 0.0f, 1.0f}));
  EXPECT_EQ(ride->lastTimeStep, kStep);
  EXPECT_EQ(movement.BaseMovement().FallSpeed(), 0.0f);  // gravity did not act
}

TEST_F(SnakeMovementTest, ASecondModifierReplacesTheFirstWithOneErrorLine) {
  LogCapture log;
  auto first = std::make_shared<ScriptedMovement>(Vec3{1.0f, 0.0f, 0.0f});
  auto second = std::make_shared<ScriptedMovement>(Vec3{2.0f, 0.0f, 0.0f});

  movement.SetMovementModifier(first);
  EXPECT_TRUE(log.Errors().empty());
  movement.SetMovementModifier(second);

  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Movement modifier already exist");
  // Replacing a modifier disposes the earlier one, whereas plain removal, tested below, does not.
  EXPECT_EQ(first->disposals, 1);
  EXPECT_EQ(second->disposals, 0);
  EXPECT_EQ(second->Config().RoadWidth(), movementtest::TestMovementConfig().RoadWidth());
  EXPECT_EQ(Step(Vec3::Zero()), (Vec3{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(first->steps, 0);
}

TEST_F(SnakeMovementTest, RemovingTheModifierHandsBackToTheRoadMovementWithItsFallSpeed) {
  LogCapture log;
  head.GetTransform().SetPosition({0.0f, 30.0f, 0.0f});
  ExpectNear(Step(Vec3::Zero()), {0.0f, -0.1f, 0.0f});  // falling at 1 unit/s

  auto ride = std::make_shared<ScriptedMovement>(Vec3{0.0f, 0.0f, 1.0f});
  movement.SetMovementModifier(ride);
  Step(Vec3::Zero());
  Step(Vec3::Zero());
  movement.RemoveMovementModifier();

  EXPECT_EQ(movement.MovementModifier(), nullptr);
  EXPECT_EQ(ride->disposals, 0);
  // One more falling step adds 1 unit/s, so the drop is 2 x 0.1 = 0.2. A reset on removal would
  // give 0.1, and gravity acting during the two modifier steps would give 0.4.
  ExpectNear(Step(Vec3::Zero()), {0.0f, -0.2f, 0.0f});  // the fall goes on from 1 unit/s
  EXPECT_EQ(ride->steps, 2);

  movement.RemoveMovementModifier();  // nothing installed: nothing happens
  EXPECT_EQ(movement.MovementModifier(), nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

// The snake's side of a ride: the ride is installed as the only owner's modifier, and its
// completion removes it from inside the ride's own step. The snake's steps of 0.5 are longer
// than twice the arrival distance of 0.1, so the entry and exit points are only ever passed
// within a step, not within 0.1.
struct RideThroughFrontEnd : SnakeMovementTest {
  void OnRideComplete() {
    ++completions;
    movement.RemoveMovementModifier();
  }
  int completions = 0;
};

TEST_F(RideThroughFrontEnd, CompletionRemovesTheRideFromInsideItsStepAndTheRoadTakesOver) {
  movementtest::ProvideAssetServices(world);
  AddSlab(0.0f, 10.0f, 8.0f, 40.0f);
  auto& element = world.CreateObject("Element");
  auto& mainPoint = world.CreateObject("MainPoint", &element);
  auto& exitPoint = world.CreateObject("ExitPoint", &element);
  mainPoint.GetTransform().SetPosition({0.0f, 1.5f, 3.0f});
  exitPoint.GetTransform().SetPosition({0.0f, 0.5f, 8.0f});
  // Per step of 0.1 the axis advances 4 x 0.1 = 0.4 and turns 18 degrees, so the length of 2 is
  // used up after five or six steps.
  auto& rotationElement = element.AddComponent<game::snake::movement::RotationElement>(mainPoint, exitPoint, 1.0f,
                                                                                       4.0f, 180.0f, 2.0f);
  {
    // The block ends the test's own hold on the ride, so this pointer cannot be what keeps it
    // alive when completion removes it during its step.
    auto ride = std::dynamic_pointer_cast<game::snake::movement::RotationMovement>(
        rotationElement.GetMovement(head.GetTransform().Position()));
    ride->OnComplete.Subscribe<&RideThroughFrontEnd::OnRideComplete>(this);
    movement.SetMovementModifier(ride);
  }

  // The limit turns a ride that never completes into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 200 && movement.MovementModifier() != nullptr; ++i) {
    head.GetTransform().SetPosition(head.GetTransform().Position() + Step({0.0f, 0.0f, 1.0f}));
  }
  ASSERT_EQ(movement.MovementModifier(), nullptr) << "the ride never completed";
  EXPECT_EQ(completions, 1);
  // Even a full last step of 0.5, begun within 0.5 of the exit, ends no further than that from it:
  // from 0.3 away it lands 0.2 beyond.
  EXPECT_LE(common::Distance(head.GetTransform().Position(), exitPoint.GetTransform().Position()), 0.5f);
  const Vec3 roadStep = Step({0.0f, 0.0f, 1.0f});  // on the road again, settling on its height
  EXPECT_NEAR(roadStep.Magnitude(), 0.5f, 1e-3f);
  // With a length of 0.5, a z above 0.45 leaves at most about 0.22 for the height correction.
  EXPECT_GT(roadStep.z, 0.45f);
}

}  // namespace
