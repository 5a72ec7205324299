/*
 * Checks what gates do to a snake: body length and width, head scale, and the shrinking of the
 * gate's own parts. Some tests run a TriggersSequence through RunGate, which initializes the
 * triggers and executes them at once; others call Init and ExecuteWithDelay on a trigger directly
 * to follow a reward paid out in portions. Expected values start from the test snake's 20 nodes
 * and its scale of 1. Timing matters throughout, so waits are chosen to end shortly after the
 * event they look for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/IVolumeListener.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/DisableWithScale.h"
#include "game/level/HeadScaleTrigger.h"
#include "game/level/TriggersSequence.h"
#include "support/ExpectVec.h"

namespace {

using common::Vec3;
using game::level::BodyScaleTrigger;
using game::level::DisableWithScale;
using game::level::HeadScaleTrigger;
using game::level::TriggersSequence;
using leveltest::SnakeWorld;

using coiltest::ExpectNear;

// Writes what is done to it into a shared log.
class RecordingTrigger : public engine::core::Component, public game::level::IScaleTrigger {
 public:
  // Keeps a reference to the caller's vector, so several triggers can share one log and their
  // relative order shows. The vector must outlive any call to the trigger.
  RecordingTrigger(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
  void Init(game::snake::model::SnakeModel&, game::snake::view::SnakeView&) override { _log.push_back("init " + _name); }
  void Execute() override { _log.push_back("execute " + _name); }
  void ExecuteWithDelay(float) override { _log.push_back("delayed " + _name); }

 private:
  std::string _name;
  std::vector<std::string>& _log;
};

// A snake and a gate object away from it.
struct GateWorld : SnakeWorld {
  engine::core::SceneObject& gate = world.CreateObject("Gate");

  GateWorld() { gate.GetTransform().SetPosition({20, 0, 0}); }

  // Adds the collider, the trigger and the sequence within one creation batch, which stays open
  // until the return, so the fields are set before it closes. Returns the trigger for tests that
  // drive it without the sequence.
  BodyScaleTrigger& BodyGate(int length, float width) {
    engine::core::World::CreationBatch batch(world);
    auto& collider = gate.AddComponent<engine::physics::BoxCollider>(Vec3::One(), true);
    auto& body = gate.AddComponent<BodyScaleTrigger>();
    // The width comes first here, the reverse of the parameter order.
    body._scale = {width, length};
    gate.AddComponent<TriggersSequence>()._collider = &collider;
    return body;
  }

  // Needs a TriggersSequence on the gate and a live model, so it must not be called after
  // model.reset().
  void RunGate() { gate.GetComponent<TriggersSequence>()->Execute(*model, *view); }
};

// For tests that need one gate. Tests that loop over cases create a GateWorld per case instead, so
// that no case sees the changes of the one before.
struct GateFixture : ::testing::Test, GateWorld {};

TEST(GateTest, BodyGatesChangeLengthAndWidthAtContact) {
  struct Case {
    int length;
    float width;
    int nodesAdded;  // at the moment of contact
  };
  // Up to ten nodes arrive with the contact itself; a negative length removes them at once.
  const Case cases[] = {{5, 0.2f, 5}, {-3, 0.0f, -3}, {0, -0.5f, 0}, {-2, 0.5f, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " width " << c.width);
    GateWorld fixture;
    fixture.BodyGate(c.length, c.width);
    const int before = fixture.NodeCount();
    // Taken before the gate runs. Once three nodes are cut from the front, the node at index 3 has
    // moved to index 0.
    const Vec3 thirdNode = fixture.model->Nodes()[3].Position;
    fixture.RunGate();
    EXPECT_EQ(fixture.NodeCount(), before + c.nodesAdded);
    EXPECT_FLOAT_EQ(fixture.model->NodeScaleMultiplier(), 1.0f + c.width);
    if (c.length == -3) ExpectNear(fixture.model->Nodes()[0].Position, thirdNode);  // cut from the head end
    // Wait and count again, to show that no further nodes arrive or leave after the contact.
    fixture.Seconds(0.5f);
    EXPECT_EQ(fixture.NodeCount(), before + c.nodesAdded);
  }
}

TEST_F(GateFixture, AGateFiresOnceDisablesItsColliderAndRunsItsTriggersInitFirst) {
  std::vector<std::string> log;
  {
    // The enclosing block closes the batch before the gate is run.
    engine::core::World::CreationBatch batch(world);
    auto& collider = gate.AddComponent<engine::physics::BoxCollider>(Vec3::One(), true);
    gate.AddComponent<RecordingTrigger>("body", log);
    gate.AddComponent<RecordingTrigger>("head", log);
    gate.AddComponent<TriggersSequence>()._collider = &collider;
  }
  RunGate();
  // Both inits come before the first execute, and within each round the triggers run in the order
  // they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"init body", "init head", "execute body", "execute head"}));
  EXPECT_FALSE(gate.GetComponent<engine::physics::BoxCollider>()->Enabled());
}

TEST_F(GateFixture, ABodyGateTouchedBySnakeFiresOnlyOnce) {
  BodyGate(-1, 0.0f);
  // The gate's own contacts run it, as the snake's relay would.
  struct Runner : engine::core::Component, engine::physics::IVolumeListener {
    GateWorld* fixture = nullptr;
    void OnVolumeEntered(engine::physics::Collider&) override { fixture->RunGate(); }
  };
  gate.AddComponent<Runner>().fixture = this;
  const int before = NodeCount();
  engine::core::SceneObject& toucher = world.CreateObject("Toucher");
  toucher.GetTransform().SetPosition({20, 0, 0});
  toucher.AddComponent<engine::physics::BoxCollider>(Vec3::One(), false);
  // Two frames at each place, so that the entry, the exit and the second entry are each seen by a
  // physics step.
  Seconds(0.1f);
  toucher.GetTransform().SetPosition({20, 0, 10});
  Seconds(0.1f);
  toucher.GetTransform().SetPosition({20, 0, 0});
  Seconds(0.1f);
  // The second entry must not count: 20 nodes become 19, not 18.
  EXPECT_EQ(NodeCount(), before - 1);
}

TEST_F(GateFixture, DelayedBodyRewardArrivesInTenPortionsOfATenth) {
  BodyScaleTrigger& body = BodyGate(25, 0.5f);
  // No sequence runs here, so the test has to call Init itself before the reward can reach the
  // model and view.
  body.Init(*model, *view);
  const int before = NodeCount();
  body.ExecuteWithDelay(2.0f);  // portions 0.25 s apart, the first at once
  // The settings now hold one portion: 25 / 10 is cut to 2 whole nodes, and 0.5 / 10 is 0.05. Ten
  // portions thus bring 20 nodes, and the remaining 5 are dropped.
  EXPECT_EQ(body.Settings().Length, 2);
  EXPECT_FLOAT_EQ(body.Settings().Width, 0.05f);
  EXPECT_EQ(NodeCount(), before + 2);
  EXPECT_NEAR(model->NodeScaleMultiplier(), 1.05f, 1e-5f);

  // Six frames, one past the second portion at 0.25 s.
  Seconds(0.3f);
  EXPECT_EQ(NodeCount(), before + 4);
  // A second call, even at another speed, changes nothing.
  body.ExecuteWithDelay(100.0f);
  // Dividing again would have left 2 / 10 = 0 nodes per portion.
  EXPECT_EQ(body.Settings().Length, 2);
  // The tenth portion is due 9 x 0.25 = 2.25 s after the first, well within the 3.3 s waited in
  // total.
  Seconds(3.0f);
  EXPECT_EQ(NodeCount(), before + 20);
  EXPECT_NEAR(model->NodeScaleMultiplier(), 1.5f, 1e-4f);
}

// 7 / 10 is 0 in whole nodes, so each of the ten portions is empty. At speed 5 they are 0.1 s
// apart and finished before the 1.5 s are over.
TEST_F(GateFixture, DelayedLengthBelowTenAddsNothing) {
  BodyScaleTrigger& body = BodyGate(7, 0.0f);
  body.Init(*model, *view);
  const int before = NodeCount();
  body.ExecuteWithDelay(5.0f);
  Seconds(1.5f);
  EXPECT_EQ(NodeCount(), before);
}

TEST_F(GateFixture, DelayedRewardOutlivesItsTriggerButNotTheBody) {
  BodyScaleTrigger& body = BodyGate(30, 0.0f);
  body.Init(*model, *view);
  const int before = NodeCount();
  body.ExecuteWithDelay(1.0f);  // portions 0.5 s apart
  // The first portion has already been paid. The later ones must arrive without the trigger or its
  // gate, at 30 / 10 = 3 nodes each.
  world.Destroy(gate);
  Seconds(1.2f);
  EXPECT_EQ(NodeCount(), before + 9);  // portions at 0, 0.5 and 1.0 s
  model.reset();  // the snake died and its body went with its controller
  // Seven portions are still due, the last at 4.5 s, and this wait runs to 6.2 s. There is nothing
  // left to compare: the test passes if stepping on does no harm.
  Seconds(5.0f);  // the remaining portions must not touch the freed body
}

TEST(GateTest, HeadGatesAddToTheHeadScale) {
  struct Case {
    bool proportional;
    Vec3 multiplier;
    float scaler;
    Vec3 expected;
  };
  // Each case also fills in the setting its mode ignores. Per axis, the multiplier is added to 1
  // and the scaler of 2 has no effect; proportionally, 0.3 is added on all three axes and the
  // multiplier has no effect.
  const Case cases[] = {
      {false, {0.5f, 0.0f, -0.25f}, 2.0f, {1.5f, 1.0f, 0.75f}},
      {true, {0.5f, 0.0f, -0.25f}, 0.3f, {1.3f, 1.3f, 1.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proportional ? "proportional" : "per axis");
    GateWorld fixture;
    {
      engine::core::World::CreationBatch batch(fixture.world);
      auto& headGate = fixture.gate.AddComponent<HeadScaleTrigger>();
      headGate._shouldScaleProportionally = c.proportional;
      headGate._scaleMultiplier = c.multiplier;
      headGate._proportionalScaler = c.scaler;
      // No collider is assigned, so the sequence also has to run without one.
      fixture.gate.AddComponent<TriggersSequence>();
    }
    fixture.RunGate();
    fixture.Seconds(0.5f);
    ExpectNear(fixture.head.GetTransform().LocalScale(), c.expected);
  }
}

TEST_F(GateFixture, DelayedHeadRewardAddsItsWholeAmountInTenths) {
  auto& headGate = gate.AddComponent<HeadScaleTrigger>();
  headGate._scaleMultiplier = {1.0f, 0.5f, 0.0f};
  headGate.Init(*model, *view);
  headGate.ExecuteWithDelay(5.0f);  // portions 0.1 s apart
  EXPECT_TRUE(headGate.IsUsed());
  // The field itself is overwritten with a tenth of its value. The second call must leave it
  // alone, or the portions would shrink to a hundredth.
  ExpectNear(headGate._scaleMultiplier, {0.1f, 0.05f, 0.0f});
  headGate.ExecuteWithDelay(5.0f);
  ExpectNear(headGate._scaleMultiplier, {0.1f, 0.05f, 0.0f});
  // Ten portions 0.1 s apart end after 0.9 s, and 1 + 10 x 0.1 gives 2 on x.
  Seconds(2.0f);
  ExpectNear(head.GetTransform().LocalScale(), {2.0f, 1.5f, 1.0f}, 1e-3f);
}

struct ShrinkFixture : GateFixture {
  engine::core::SceneObject& part = world.CreateObject("Part", &gate);
  DisableWithScale& shrink = gate.AddComponent<DisableWithScale>();

  ShrinkFixture() {
    gate.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    part.GetTransform().SetLocalScale({1.0f, 3.0f, 1.0f});
    // The y axis is deliberately given no target. The gate's scale of 2 and the part's 3 on y make
    // its local and overall scale differ, so the tests can tell which one is used.
    shrink._objectsToScale = {&part};
    shrink.scaleDuration = 1.0f;
    shrink._xScale = {true, 0.0f};
    shrink._zScale = {true, 0.5f};
  }
};

TEST_F(ShrinkFixture, PartsTweenToTheirAxisValuesAndGoAway) {
  shrink.StartScale();
  Seconds(0.5f);
  EXPECT_TRUE(part.ActiveSelf());
  // 1.1 s in total, just past the duration of 1 s, because the part is hidden only when its tween
  // has ended.
  Seconds(0.6f);
  // The axis left alone takes the part's overall scale (3 x 2) as it was at the start.
  ExpectNear(part.GetTransform().LocalScale(), {0.0f, 6.0f, 0.5f});
  EXPECT_FALSE(part.ActiveSelf());
}

TEST_F(ShrinkFixture, SwitchingOffMidwayLeavesThePartsHalfScaledAndVisible) {
  shrink.StartScale();
  Seconds(0.5f);
  // Disabling the component stops the tween where it is, so neither the final scale nor the hiding
  // at the end is reached.
  shrink.SetEnabled(false);
  const Vec3 halfway = part.GetTransform().LocalScale();
  Seconds(1.0f);
  ExpectNear(part.GetTransform().LocalScale(), halfway);
  EXPECT_GT(halfway.x, 0.0f);
  EXPECT_LT(halfway.x, 1.0f);
  EXPECT_TRUE(part.ActiveSelf());
}

// Only the latest start is stopped with the component: an earlier one still finishes its
// parts after the component is gone.
TEST_F(ShrinkFixture, AnEarlierStartOutlivesItsComponent) {
  shrink.StartScale();
  Seconds(0.2f);
  shrink.StartScale();
  // Destroys the component alone; the gate and the part stay. The second start stops here, so only
  // the first, due to end at 1 s, can still hide the part by the 1.3 s mark.
  world.Destroy(shrink);
  Seconds(1.1f);
  EXPECT_FALSE(part.ActiveSelf());
}

TEST_F(ShrinkFixture, AGateStartsItsShrinkWhenItFires) {
  {
    engine::core::World::CreationBatch batch(world);
    // Nothing connects the sequence to the shrink component by hand: sharing the gate object has
    // to be enough for the sequence to start it.
    gate.AddComponent<TriggersSequence>();
  }
  RunGate();
  Seconds(1.1f);
  EXPECT_FALSE(part.ActiveSelf());
}

}  // namespace
