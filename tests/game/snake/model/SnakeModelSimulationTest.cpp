/*
 * Runs a SnakeModel through single time steps and compares the resulting nodes, child parts,
 * trigger boxes, length and effects with values worked out by hand or recomputed in the test. A
 * test builds its model with Make, optionally changes it (moves the head, adds nodes, widens, adds
 * effects), calls Simulate and then reads the nodes back. Head moves and insertions show in the
 * nodes at once, while the pull of the chain, thickness and effects need a Simulate. Some tests
 * allow a small tolerance; those about skipped or shortened work compare exact bits, because there
 * a shortcut must not alter even the rounding.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/LayerType.h"
#include "common/MathRules.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/snake/model/NodesScaleEffect.h"
#include "SnakeModelFixture.h"
#include "support/ExpectVec.h"

namespace game::snake::model {
namespace {

using common::Vec3;
using testing::ScriptedEffect;
using testing::SnakeModelFixture;

// Gives the shared vector check a default tolerance of 1e-5, so only checks that need more room
// name one.
void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = 1e-5f) {
  coiltest::ExpectNear(actual, expected, tolerance);
}

// The exact bits of a vector, for comparisons that must tell every rounding apart.
std::array<std::uint32_t, 3> Bits(const Vec3& v) {
  // Comparing the integers also tells -0.0 from 0.0, which == on floats treats as equal.
  return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}

using SnakeModelSimulationTest = SnakeModelFixture;

TEST_F(SnakeModelSimulationTest, InitialChainIsAStraightLineBehindTheSnake) {
  auto values = testing::DefaultSnakeValues();
  // The curve falls from 1 at the head to 0 at the far end, so node i gets 1 - i / 20: node 5 has
  // 0.75 and the last node 0.05.
  values.bodyNodeScaleCurve = common::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  SnakeModel& m = Make(values);

  ASSERT_EQ(Count(), 20u);
  for (std::size_t i = 0; i < Count(); ++i) {
    const SnakeNode& node = m.Nodes()[i];
    const float fi = static_cast<float>(i);
    ExpectNear(node.Position, Vec3(kStart.x, kStart.y, kStart.z - 0.5f * fi));
    EXPECT_EQ(node.Direction, Vec3::Forward());
    // NodeLength is the distance along the body from the head, so node 4 sits at 2.0.
    EXPECT_FLOAT_EQ(node.NodeLength, 0.5f * fi);
    EXPECT_NEAR(node.NodeScale, 1.0f - fi / 20.0f, 1e-6f);
    EXPECT_EQ(node.DistanceScale, 1.0f);
    EXPECT_EQ(node.EffectNodeScale, 1.0f);
  }
  // n nodes span only n - 1 spacings; the first step measures the true length.
  EXPECT_FLOAT_EQ(m.Length(), 10.0f);
  m.Simulate(0.01f);
  EXPECT_FLOAT_EQ(m.Length(), 9.5f);
  EXPECT_FLOAT_EQ(m.NodeScaleMultiplier(), 1.0f);
}

TEST_F(SnakeModelSimulationTest, EveryNodeGetsAChildPartOnTheSnakePartLayer) {
  // Created before the model, so that the snake already has a child when the parts are built and
  // the sibling order at the end means something.
  engine::core::SceneObject& head = world.CreateObject("Head", &snake);
  SnakeModel& m = Make();

  ASSERT_EQ(m.SnakeParts().size(), Count());
  for (std::size_t i = 0; i < Count(); ++i) {
    engine::core::SceneObject* part = m.SnakeParts()[i].Get();
    // Must stop the test here, because the lines below dereference the part.
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Name(), "SnakePart_" + std::to_string(i));
    EXPECT_EQ(part->Layer(), static_cast<int>(common::LayerType::SnakePart));
    EXPECT_EQ(part->Parent(), &snake);
    EXPECT_EQ(part->SiblingIndex(), static_cast<int>(i));
    ExpectNear(part->GetTransform().Position(), m.Nodes()[i].Position);
  }
  // Children that were there before move behind the parts.
  EXPECT_EQ(head.SiblingIndex(), static_cast<int>(Count()));
}

TEST_F(SnakeModelSimulationTest, EveryPartCarriesATriggerBoxSizedFromItsNode) {
  auto values = testing::DefaultSnakeValues();
  values.diameter = 2.0f;
  values.bodyNodeScaleCurve = common::Curve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
  // With no duration the thickness reaches its target in a single step, so the one short Simulate
  // further down is enough to see the new width.
  values.bodyNormalizationDuration = 0.0f;
  SnakeModel& m = Make(values);

  ASSERT_EQ(m.Colliders().size(), Count());
  for (std::size_t i = 0; i < Count(); ++i) {
    const engine::physics::BoxCollider& collider = *m.Colliders()[i];
    // The box belongs to the part object of the same index; parts, colliders and nodes are three
    // lists that share one index.
    EXPECT_EQ(&collider.Object(), m.SnakeParts()[i].Get());
    EXPECT_TRUE(collider.IsTrigger());
    EXPECT_EQ(collider.Centre(), Vec3::Zero());
    const float side = m.Nodes()[i].NodeScale * 2.0f;
    ExpectNear(collider.Size(), Vec3(side, side, 0.5f));
  }

  // The width multiplier is already in NodeScale and enters the collider a second time.
  m.AddScaleMultiplier(0.5f);
  m.Simulate(0.01f);
  // Node 5 reads the curve at 0.25, which gives 0.875; with multiplier 1.5 applied twice and
  // diameter 2 the side is 0.875 x 1.5 x 1.5 x 2 = 3.9375.
  const float curveAtNode5 = values.bodyNodeScaleCurve.Evaluate(5.0f / 20.0f);
  EXPECT_NEAR(m.Colliders()[5]->Size().x, curveAtNode5 * 1.5f * 1.5f * 2.0f, 1e-5f);
  EXPECT_NEAR(m.Colliders()[5]->Size().y, curveAtNode5 * 1.5f * 1.5f * 2.0f, 1e-5f);
  // The depth stays at the node spacing of 0.5, since width changes only x and y.
  EXPECT_FLOAT_EQ(m.Colliders()[5]->Size().z, 0.5f);
}

TEST_F(SnakeModelSimulationTest, PartsFollowTheirNodesEveryStep) {
  SnakeModel& m = Make();
  // Parts keep world positions whatever the snake's object does.
  snake.GetTransform().SetPosition(kStart + Vec3(3.0f, 0.0f, 1.0f));
  snake.GetTransform().SetRotation(common::Quat::Euler(0.0f, 90.0f, 0.0f));
  // The parts are children of this object, so its move, turn and doubled scale would carry them
  // off their nodes if the step did not write world positions again.
  snake.GetTransform().SetLocalScale(Vec3(2.0f, 2.0f, 2.0f));
  m.ApplyMovement(kStart + Vec3(0.25f, 0.0f, 0.25f));
  m.Simulate(0.01f);
  for (std::size_t i = 0; i < Count(); ++i)
    ExpectNear(m.SnakeParts()[i]->GetTransform().Position(), m.Nodes()[i].Position, 1e-4f);
}

// A snake standing still is placed once; its parts and their colliders must still follow
// everything that moves them while it stands: its object moving or turning under the
// nodes, a part's collider switched off and on, the head stepping away.
TEST_F(SnakeModelSimulationTest, AStillSnakesPartsFollowEveryChangeWhileItStands) {
  SnakeModel& m = Make();
  auto& physics = world.System<engine::physics::PhysicsWorld>();
  // Asks the physics world rather than the transform, so it also fails when a part has moved but
  // its collider is still registered at the old place. Triggers must be included because the part
  // boxes are triggers, and the wanted collider may come back at any place among the hits.
  const auto colliderFoundAt = [&](const Vec3& centre, const engine::physics::Collider* wanted) {
    std::array<engine::core::Handle<engine::physics::Collider>, 8> found;
    const int count = physics.OverlapBox(centre, Vec3(0.05f, 0.05f, 0.05f), common::Quat::Identity(), found,
                                         common::MaskOf(common::LayerType::SnakePart),
                                         engine::physics::TriggerRule::Include);
    for (int i = 0; i < count; ++i)
      if (found[static_cast<std::size_t>(i)].Get() == wanted) return true;
    return false;
  };
  // The trace names the moment and the part, since the same two checks run for several changes and
  // all nodes.
  const auto expectPlaced = [&](const char* when) {
    for (std::size_t i = 0; i < Count(); ++i) {
      SCOPED_TRACE(std::string(when) + ", part " + std::to_string(i));
      ExpectNear(m.SnakeParts()[i]->GetTransform().Position(), m.Nodes()[i].Position, 1e-4f);
      EXPECT_TRUE(colliderFoundAt(m.Nodes()[i].Position, m.Colliders()[i].Get()));
    }
  };
  // Several steps without a change, so that the snake has settled before the first disturbance
  // arrives.
  for (int step = 0; step < 4; ++step) m.Simulate(0.01f);
  expectPlaced("at rest");

  snake.GetTransform().SetPosition(kStart + Vec3(3.0f, 0.0f, 1.0f));
  snake.GetTransform().SetRotation(common::Quat::Euler(0.0f, 90.0f, 0.0f));
  // The first step has to notice the change; the second shows that the placement still holds once
  // the snake counts as standing again.
  m.Simulate(0.01f);
  m.Simulate(0.01f);
  expectPlaced("its object moved and turned");

  m.Colliders()[3]->SetEnabled(false);
  // This step runs while the collider is off, so the model passes through the disabled state
  // instead of seeing off and on as no change.
  m.Simulate(0.01f);
  m.Colliders()[3]->SetEnabled(true);
  m.Simulate(0.01f);
  m.Simulate(0.01f);
  expectPlaced("a collider switched off and on");

  m.ApplyMovement(kStart + Vec3(0.0f, 0.0f, 0.3f));
  m.Simulate(0.01f);
  // Node 1 trails the head by 0.5, so a step of 0.3 brings it to 0.2 behind the start; the bound
  // of 0.4 behind is passed only if the chain really moved.
  EXPECT_GT(m.Nodes()[1].Position.z, kStart.z - 0.5f + 0.1f);  // the chain was pulled after it
  expectPlaced("the head stepped away");
}

TEST_F(SnakeModelSimulationTest, AnInsertedNodeOpensLinearlyToFullSpacing) {
  SnakeModel& m = Make();
  // The new node goes in directly behind the head with a distance share of 0, so the body does not
  // jump by a full spacing.
  m.AddNodes(1);
  ASSERT_EQ(m.Nodes()[1].DistanceScale, 0.0f);

  // Duration 0.5 s, steps of 0.1 s.
  const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  for (float share : expected) {
    m.Simulate(0.1f);
    // Each step adds 0.1 / 0.5 = 0.2 to the share, so the gap grows 0.1, 0.2, 0.3, 0.4, 0.5.
    EXPECT_NEAR(Distance(m.Nodes()[1].Position, m.Nodes()[0].Position), 0.5f * share, 1e-5f);
  }
  // Exact equality is wanted: a share of exactly 1 marks a fully open node, and the next step must
  // not carry it past that.
  EXPECT_EQ(m.Nodes()[1].DistanceScale, 1.0f);
  m.Simulate(0.1f);
  EXPECT_EQ(m.Nodes()[1].DistanceScale, 1.0f);
  EXPECT_FLOAT_EQ(m.Length(), 10.0f);  // 21 nodes, 20 full spacings
}

TEST_F(SnakeModelSimulationTest, TheChainFollowsTheHeadWithoutStretching) {
  SnakeModel& m = Make();
  // Copied before the head moves, because the pull starts from where the node was, and the step
  // overwrites it.
  const Vec3 oldNode1 = m.Nodes()[1].Position;
  const Vec3 newHead = kStart + Vec3(0.5f, 0.0f, 0.0f);
  m.ApplyMovement(newHead);
  m.Simulate(0.01f);

  // Relative to the start, the head is at x 0.5 and node 1 at z -0.5, so the pull runs along the
  // diagonal and node 1 ends near x 0.146, z -0.354.
  const Vec3 towardOld = common::Normalize(oldNode1 - newHead);
  ExpectNear(m.Nodes()[1].Position, newHead + towardOld * 0.5f);
  // A node faces its predecessor, which is the opposite of the vector used to place it.
  ExpectNear(m.Nodes()[1].Direction, -towardOld);
  for (std::size_t i = 1; i < Count(); ++i) {
    EXPECT_NEAR(Distance(m.Nodes()[i].Position, m.Nodes()[i - 1].Position), 0.5f, 1e-5f) << i;
    // The length is a running sum along the body, so rounding gathers towards the tail and gets a
    // wider tolerance.
    EXPECT_NEAR(m.Nodes()[i].NodeLength, 0.5f * static_cast<float>(i), 1e-4f);
  }
}

// Straight stretches of the body take a shortcut past the square root; the chain must still be
// bit for bit the plain pull toward each predecessor, straight or bent, forward or backward,
// and with nodes just inserted at the head.
TEST_F(SnakeModelSimulationTest, TheChainIsExactlyThePlainPullStraightOrBent) {
  SnakeModel& m = Make();
  m.AddNodes(2);
  std::vector<Vec3> expected;
  for (const SnakeNode& node : m.Nodes()) expected.push_back(node.Position);

  struct Step {
    Vec3 move;
    float time;
  };
  // Two steps without time first: the inserted nodes end up on top of the head.
  const Step steps[] = {{{0.0f, 0.0f, 0.0f}, 0.0f},  {{0.0f, 0.0f, 0.0f}, 0.0f},   {{0.0f, 0.0f, 0.3f}, 0.1f},
                        {{0.0f, 0.0f, 0.3f}, 0.1f},  {{0.2f, 0.0f, 0.3f}, 0.1f},   {{0.0f, 0.0f, 0.3f}, 0.1f},
                        {{0.0f, 0.0f, -0.3f}, 0.1f}, {{0.0f, 0.4f, 0.0f}, 0.1f},   {{-0.2f, 0.0f, 0.0f}, 0.1f},
                        {{0.0f, 0.0f, 0.3f}, 0.1f}};
  Vec3 head = kStart;
  for (std::size_t step = 0; step < std::size(steps); ++step) {
    // A zero move is left out rather than applied, because ApplyMovement to the same place would
    // clear the head's direction.
    if (steps[step].move != Vec3::Zero()) {
      head += steps[step].move;
      m.ApplyMovement(head);
    }
    m.Simulate(steps[step].time);
    expected[0] = head;
    // The order matters: when node i is placed, its predecessor already has this step's position
    // while node i still has the last one.
    for (std::size_t i = 1; i < Count(); ++i) {
      // After the first step without time the inserted nodes lie on their predecessors, so the
      // second one normalizes a zero difference, and the model must agree with Normalize there
      // too.
      const Vec3 direction = common::Normalize(expected[i] - expected[i - 1]);
      // The spacing is multiplied by the share before it meets the direction; another grouping
      // could round differently and break the bit comparison. The share is taken from the model,
      // so this test judges positions and directions only.
      expected[i] = expected[i - 1] + direction * (0.5f * m.Nodes()[i].DistanceScale);
      ASSERT_EQ(Bits(m.Nodes()[i].Position), Bits(expected[i])) << "node " << i << " at step " << step;
      ASSERT_EQ(Bits(m.Nodes()[i].Direction), Bits(-direction)) << "node " << i << " at step " << step;
    }
  }
}

// A chain standing still is not walked again once a walk left it unchanged; at every step it
// must still be, bit for bit, the plain pull from what it was, and take every change made
// while it stood: a node inserted, another step time, a bend, the head moving again.
TEST_F(SnakeModelSimulationTest, AChainStandingStillStaysExactlyThePlainPull) {
  SnakeModel& m = Make();
  struct Step {
    int grow;
    Vec3 move;
    float time;
  };
  // Counting from 0, the node inserted at step 4 opens by 0.2 a step and is full at step 8. Steps
  // 9 and 10 stand still, 11 to 13 do so with half the step time, 14 bends the chain sideways and
  // 18 moves the head forward, each followed by more standing.
  const Step steps[] = {{0, {}, 0.1f},  {0, {}, 0.1f},   {0, {}, 0.1f},  {0, {}, 0.1f},  {1, {}, 0.1f},
                        {0, {}, 0.1f},  {0, {}, 0.1f},   {0, {}, 0.1f},  {0, {}, 0.1f},  {0, {}, 0.1f},
                        {0, {}, 0.1f},  {0, {}, 0.05f},  {0, {}, 0.05f}, {0, {}, 0.05f}, {0, {0.3f, 0.0f, 0.0f}, 0.1f},
                        {0, {}, 0.1f},  {0, {}, 0.1f},   {0, {}, 0.1f},  {0, {0.0f, 0.0f, 0.3f}, 0.1f},
                        {0, {}, 0.1f},  {0, {}, 0.1f}};
  Vec3 head = kStart;
  for (std::size_t step = 0; step < std::size(steps); ++step) {
    if (steps[step].grow > 0) m.AddNodes(steps[step].grow);
    if (steps[step].move != Vec3::Zero()) {
      head += steps[step].move;
      m.ApplyMovement(head);
    }
    // Taken after growth and the head move but before the step, so node 0 already holds the new
    // head position and each step is judged from the model's own previous state.
    std::vector<Vec3> expected;
    for (const SnakeNode& node : m.Nodes()) expected.push_back(node.Position);
    std::vector<float> shares;
    for (const SnakeNode& node : m.Nodes()) shares.push_back(node.DistanceScale);
    m.Simulate(steps[step].time);

    // At 0.1 s this is 2 x 0.1 = 0.2. It is written as a rate times the time, since a bit-exact
    // check depends on the order of operations.
    const float opening = (1.0f / 0.5f) * steps[step].time;
    float length = 0.0f;
    for (std::size_t i = 1; i < Count(); ++i) {
      // A full node is left at exactly 1, and an opening one is clamped so that it lands there.
      const float share = shares[i] != 1.0f ? common::Clamp(shares[i] + opening, 0.0f, 1.0f) : 1.0f;
      const Vec3 direction = common::Normalize(expected[i] - expected[i - 1]);
      expected[i] = expected[i - 1] + direction * (0.5f * share);
      length += share * 0.5f;
      ASSERT_EQ(m.Nodes()[i].DistanceScale, share) << "node " << i << " at step " << step;
      ASSERT_EQ(Bits(m.Nodes()[i].Position), Bits(expected[i])) << "node " << i << " at step " << step;
      ASSERT_EQ(Bits(m.Nodes()[i].Direction), Bits(-direction)) << "node " << i << " at step " << step;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(m.Nodes()[i].NodeLength), std::bit_cast<std::uint32_t>(length))
          << "node " << i << " at step " << step;
    }
    // The chain's length is the running sum at the last node, down to the last bit, even in steps
    // where nothing moved.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(m.Length()), std::bit_cast<std::uint32_t>(length)) << "step " << step;
  }
  EXPECT_EQ(m.Nodes()[1].DistanceScale, 1.0f);  // the inserted node opened while the head stood
}

// Readers skip comparing the chain while its revision stands, so a revision must never come
// back with other bits, whatever wrote the nodes; and a chain at rest keeps its revision.
TEST_F(SnakeModelSimulationTest, AChainRevisionAlwaysMeansTheSameBits) {
  SnakeModel& m = Make();
  struct Step {
    const char* name;
    void (*apply)(SnakeModel&);
  };
  // All entries act on one model in this order, each followed by eight steps of 0.05 s. That makes
  // 0.4 s, short of the 0.5 s a new node needs, so the entry after a growth still sees it opening.
  const Step steps[] = {
      {"standing", [](SnakeModel&) {}},
      {"standing", [](SnakeModel&) {}},
      {"moved", [](SnakeModel& s) { s.ApplyMovement(s.Nodes()[0].Position + Vec3{0.2f, 0.0f, 0.3f}); }},
      {"moved to where it was", [](SnakeModel& s) { s.ApplyMovement(s.Nodes()[0].Position); }},
      {"standing", [](SnakeModel&) {}},
      {"grown behind the head", [](SnakeModel& s) { s.AddNodes(2); }},
      {"opening", [](SnakeModel&) {}},
      {"grown at the tail", [](SnakeModel& s) { s.AddNodesFromEnd(3); }},
      {"wider", [](SnakeModel& s) { s.AddScaleMultiplier(0.4f); }},
      {"thickening", [](SnakeModel&) {}},
      {"bulging", [](SnakeModel& s) { s.AddNodesEffect(std::make_shared<ScriptedEffect>(1.3f, 2)); }},
      {"bulge ends", [](SnakeModel&) {}},
      {"shortened", [](SnakeModel& s) { s.RemoveNodes(4, 3); }},
      {"cut", [](SnakeModel& s) { s.StartSlicing(8); }},
      {"standing", [](SnakeModel&) {}},
      {"standing", [](SnakeModel&) {}},
  };
  // Holds full copies of the chain, because the model overwrites its nodes in place.
  std::vector<std::pair<std::uint64_t, std::vector<SnakeNode>>> seen;
  const auto check = [&](const char* name) {
    const std::uint64_t revision = m.NodesRevision();
    EXPECT_NE(revision, 0u) << name;
    const auto bits = [](const std::vector<SnakeNode>& a, const std::vector<SnakeNode>& b) {
      // The sizes are compared first, so memcmp does not read past the shorter list.
      return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(SnakeNode)) == 0;
    };
    // Searches the whole history and not just the last entry, to catch a revision that returns
    // after others have been used in between.
    for (const auto& [kept, nodes] : seen) {
      if (kept == revision) {
        EXPECT_TRUE(bits(nodes, m.Nodes())) << name << ": revision " << revision << " came back changed";
      }
    }
    if (!seen.empty() && !bits(seen.back().second, m.Nodes())) {
      EXPECT_NE(seen.back().first, revision) << name;
    }
    seen.emplace_back(revision, m.Nodes());
  };
  for (const Step& step : steps) {
    step.apply(m);
    // Checked before any Simulate as well, because calls such as ApplyMovement and AddNodes write
    // nodes directly and must bring a new revision themselves.
    check(step.name);
    for (int frame = 0; frame < 8; ++frame) {
      m.Simulate(0.05f);
      check(step.name);
    }
  }
  const std::uint64_t atRest = m.NodesRevision();
  for (int frame = 0; frame < 5; ++frame) m.Simulate(0.05f);
  EXPECT_EQ(m.NodesRevision(), atRest) << "a chain at rest is not written again";

  engine::core::SceneObject& otherSnake = world.CreateObject("Other");
  SnakeModel other(otherSnake.GetTransform(), engine::core::Handle<infrastructure::ICoroutineRunnerService>(&runner));
  other.Initialize(configs::SnakeConfig(testing::DefaultSnakeValues()));
  // Revisions must differ between models too; otherwise a reader switched to another snake could
  // take its chain for the one it already knows.
  for (const auto& [kept, nodes] : seen) EXPECT_NE(other.NodesRevision(), kept) << "another model's chain";
}

TEST_F(SnakeModelSimulationTest, ThicknessMovesToItsTargetAtAFixedRateAndLandsOnIt) {
  SnakeModel& m = Make();
  m.AddScaleMultiplier(0.5f);  // target 1.5 everywhere; step 0.1 s / 0.5 s = 0.2
  // The third step would reach 1.6 and is cut to the target of 1.5.
  const float expected[] = {1.2f, 1.4f, 1.5f, 1.5f};
  for (float scale : expected) {
    m.Simulate(0.1f);
    EXPECT_FLOAT_EQ(m.Nodes()[7].NodeScale, scale);
  }
  EXPECT_EQ(m.Nodes()[7].NodeScale, 1.5f);
}

TEST_F(SnakeModelSimulationTest, ThicknessTargetReadsTheCurveShortOfTheTail) {
  auto values = testing::DefaultSnakeValues();
  values.defaultLength = 2.0f;  // 4 nodes
  values.bodyNodeScaleCurve = common::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  values.bodyNormalizationDuration = 0.0f;  // lands on the target at once
  SnakeModel& m = Make(values);
  m.AddScaleMultiplier(1.0f);
  m.Simulate(0.1f);
  // The index is divided by the node count, not by the last index, so the last node reads the
  // curve at 0.75 and keeps 0.5; dividing by 3 would give it no thickness.
  const float expected[] = {2.0f, 1.5f, 1.0f, 0.5f};  // curve at i / 4 times 2
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m.Nodes()[i].NodeScale, expected[i]);
}

// A body whose thickness has come to rest skips its thickness pass; every change to the
// chain or the width must wake it again.
TEST_F(SnakeModelSimulationTest, ABodyAtRestStillTakesEveryLaterChangeOfShapeOrWidth) {
  auto values = testing::DefaultSnakeValues();
  values.bodyNodeScaleCurve = common::Curve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
  values.bodyNormalizationDuration = 0.0f;  // lands on the target in one step
  struct Change {
    const char* name;
    void (*apply)(SnakeModel&);
  };
  const Change changes[] = {
      {"wider", [](SnakeModel& m) { m.AddScaleMultiplier(0.5f); }},
      {"longer at the tail", [](SnakeModel& m) { m.AddNodesFromEnd(4); }},
      {"longer behind the head", [](SnakeModel& m) { m.AddNodes(3); }},
      {"shorter", [](SnakeModel& m) { m.RemoveNodes(15, 5); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // A fresh model for each change, so that one change cannot wake the thickness pass for the
    // next.
    SnakeModel& m = Make(values);
    for (int i = 0; i < 3; ++i) m.Simulate(0.01f);
    change.apply(m);
    m.Simulate(0.01f);

    const float count = static_cast<float>(Count());
    for (std::size_t i = 0; i < Count(); ++i) {
      // The share uses the new count, so growth at the tail changes nodes further up as well: with
      // four more nodes, node 6 moves from 6 / 20 = 0.3 to 6 / 24 = 0.25 on the curve.
      const float expected = values.bodyNodeScaleCurve.Evaluate(static_cast<float>(i) / count) * m.NodeScaleMultiplier();
      EXPECT_FLOAT_EQ(m.Nodes()[i].NodeScale, expected) << i;
      const float side = expected * m.NodeScaleMultiplier();
      ExpectNear(m.Colliders()[i]->Size(), Vec3(side, side, 0.5f));
    }
  }
}

TEST_F(SnakeModelSimulationTest, TheLastEffectInTheListDecidesEveryNode) {
  SnakeModel& m = Make();
  m.AddNodesEffect(std::make_shared<ScriptedEffect>(1.7f));
  // The smaller value is added last on purpose: 1.3 shows that a later effect overwrites an
  // earlier one, and that they are neither multiplied nor compared for the largest.
  m.AddNodesEffect(std::make_shared<ScriptedEffect>(1.3f));
  m.Simulate(0.01f);
  for (const SnakeNode& node : m.Nodes()) EXPECT_FLOAT_EQ(node.EffectNodeScale, 1.3f);
}

TEST_F(SnakeModelSimulationTest, EffectsAreRemovedOneStepAfterTheyComplete) {
  SnakeModel& m = Make();
  auto first = std::make_shared<ScriptedEffect>(1.5f, 1);  // completes in step 1
  // Completes in the same step as its neighbour in the list, so removing the first must not cause
  // this one to be skipped.
  auto second = std::make_shared<ScriptedEffect>(1.6f, 1);
  auto third = std::make_shared<ScriptedEffect>(1.2f, 1000);
  m.AddNodesEffect(first);
  m.AddNodesEffect(second);
  m.AddNodesEffect(third);

  m.Simulate(0.01f);  // both complete here and still write their values
  EXPECT_TRUE(first->complete);
  EXPECT_TRUE(second->complete);
  // One owner is this test and the other the model; a count of 1 later shows that the model has
  // let go.
  EXPECT_EQ(first.use_count(), 2);

  m.Simulate(0.01f);  // found complete: no update, removed
  EXPECT_EQ(first->updates, 1);
  EXPECT_EQ(first.use_count(), 1);
  EXPECT_EQ(second.use_count(), 1);
  EXPECT_EQ(third.use_count(), 2);
  EXPECT_EQ(third->updates, 2);
  EXPECT_FLOAT_EQ(m.Nodes()[3].EffectNodeScale, 1.2f);

  // Once every effect is gone the values last written stay.
  third->complete = true;
  m.Simulate(0.01f);
  EXPECT_EQ(third.use_count(), 1);
  EXPECT_FLOAT_EQ(m.Nodes()[3].EffectNodeScale, 1.2f);
}

TEST_F(SnakeModelSimulationTest, AFoodBumpTravelsFromHeadToTail) {
  SnakeModel& m = Make();
  m.Simulate(0.01f);
  auto bump = std::make_shared<NodesScaleEffect>(1.0f, 1.0f, 0.25f);
  m.AddNodesEffect(bump);
  float timeRun = 0.0f;
  // The step cap keeps a bump that fails to complete from hanging the test.
  for (int step = 0; step < 60 && !bump->IsComplete(); ++step) {
    // An eighth is exact in binary, so the sum of steps has no rounding and can be compared with
    // == after the loop.
    m.Simulate(0.125f);
    timeRun += 0.125f;
    // The thickest node is the one nearest the bump's centre.
    const float centre = -0.125f + timeRun;
    // Centres off the body or close to its end are skipped, as is the step in which the bump
    // completes.
    if (centre < 0.0f || centre > 0.95f || bump->IsComplete()) continue;
    std::size_t thickest = 0;
    for (std::size_t i = 0; i < Count(); ++i)
      if (m.Nodes()[i].EffectNodeScale > m.Nodes()[thickest].EffectNodeScale) thickest = i;
    // Twenty nodes split the body into 19 parts of about 0.053, so the nearest node is at most
    // about 0.026 from the centre, just inside the tolerance.
    EXPECT_NEAR(m.Nodes()[thickest].NodeLength / m.Length(), centre, 0.03f) << timeRun;
  }
  EXPECT_TRUE(bump->IsComplete());
  EXPECT_EQ(timeRun, 1.125f);  // the centre reached the tail
  m.Simulate(0.125f);
  EXPECT_EQ(bump.use_count(), 1);
}

TEST_F(SnakeModelSimulationTest, StoppedEffectsFreezeInPlace) {
  SnakeModel& m = Make();
  auto bump = std::make_shared<NodesScaleEffect>(1.0f, 1.0f, 0.4f);
  m.AddNodesEffect(bump);
  // The centre starts half a width before the head, so after 0.3 s it is at -0.2 + 0.3 = 0.1 and
  // the bulge is on the body when it is stopped.
  m.Simulate(0.3f);
  m.StopEffects();
  std::vector<float> frozen;
  for (const SnakeNode& node : m.Nodes()) frozen.push_back(node.EffectNodeScale);
  // Three seconds would be ample for a running bump to leave the body, so unchanged values mean
  // that it really stands.
  for (int step = 0; step < 30; ++step) m.Simulate(0.1f);
  for (std::size_t i = 0; i < Count(); ++i) EXPECT_FLOAT_EQ(m.Nodes()[i].EffectNodeScale, frozen[i]);
  EXPECT_FALSE(bump->IsComplete());
  // Stopping does not drop the effect: the model still holds its reference.
  EXPECT_EQ(bump.use_count(), 2);
}

TEST_F(SnakeModelSimulationTest, HeadDirectionAndUpVector) {
  SnakeModel& m = Make();
  m.ApplyMovement(kStart + Vec3(0.0f, 0.0f, 0.2f));
  EXPECT_EQ(m.Direction(), Vec3::Forward());
  ExpectNear(m.GetUpVector(), Vec3::Up());

  // Climbing at 45 degrees, and sideways x that does not enter the up vector.
  m.ApplyMovement(m.Nodes()[0].Position + Vec3(0.3f, 0.1f, 0.1f));
  const float h = std::sqrt(0.5f);
  // Only y and z count, both 0.1, so the up vector is that slope turned by 90 degrees: y 0.707, z
  // -0.707.
  ExpectNear(m.GetUpVector(), Vec3(0.0f, h, -h));

  // Standing still leaves no direction at all.
  m.ApplyMovement(m.Nodes()[0].Position);
  EXPECT_EQ(m.Direction(), Vec3::Zero());
  EXPECT_EQ(m.GetUpVector(), Vec3::Zero());
}

TEST_F(SnakeModelSimulationTest, AnEmptyChainRefusesHeadReadsAndStillRunsEffects) {
  auto values = testing::DefaultSnakeValues();
  values.defaultLength = 0.4f;  // shorter than one node distance
  SnakeModel& m = Make(values);
  ASSERT_EQ(Count(), 0u);

  EXPECT_THROW(m.Direction(), std::out_of_range);
  EXPECT_THROW(m.GetUpVector(), std::out_of_range);
  EXPECT_THROW(m.ApplyMovement(kStart), std::out_of_range);
  // Growth at the tail needs an existing node to start from, and the refused call must leave the
  // chain empty.
  EXPECT_THROW(m.AddNodesFromEnd(2), std::out_of_range);
  EXPECT_EQ(Count(), 0u);

  auto effect = std::make_shared<ScriptedEffect>(1.5f);
  m.AddNodesEffect(effect);
  m.Simulate(0.1f);
  EXPECT_EQ(effect->updates, 1);
  // The measured length replaces the configured 0.4 once a step has run.
  EXPECT_EQ(m.Length(), 0.0f);
}

TEST_F(SnakeModelSimulationTest, AOneNodeChainGetsFiniteBulgeValues) {
  auto values = testing::DefaultSnakeValues();
  values.defaultLength = 0.5f;
  SnakeModel& m = Make(values);
  ASSERT_EQ(Count(), 1u);
  m.AddNodesEffect(std::make_shared<NodesScaleEffect>(1.0f, 1.0f, 0.5f));
  // With a width of 0.5 the centre starts at -0.25 and reaches 0 here. The body length is 0 as
  // well, so a node's share of it would be 0 / 0 and must not reach the scale as NaN.
  m.Simulate(0.25f);  // centre at the head
  EXPECT_EQ(m.Length(), 0.0f);
  // At the centre the full bulge of 1 is added to the normal scale of 1.
  EXPECT_FLOAT_EQ(m.Nodes()[0].EffectNodeScale, 2.0f);
}

}  // namespace
}  // namespace game::snake::model
