/*
 * Checks how a snake's body gains and loses nodes and when that kills it. A test builds a model,
 * of 20 nodes by default, grows, cuts or scales it, and compares the node chain with the parts and
 * colliders, which match it by index. Removed parts stay under the snake, inactive, for the next
 * growth, so existing objects and active children are counted separately. Deaths arrive through an
 * event: too few nodes report Length, too small a scale multiplier reports Width.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/LayerType.h"
#include "common/Quat.h"
#include "common/TriggerType.h"
#include "engine/physics/PhysicsWorld.h"
#include "SnakeModelFixture.h"

namespace game::snake::model {
namespace {

using common::TriggerType;
using common::Vec3;
using testing::SnakeModelFixture;

// Records the death notices of a model.
struct DeathLog {
  void OnSnakeDeath_Handler(TriggerType type) { deaths.push_back(type); }
  std::vector<TriggerType> deaths;
};

class SnakeModelGrowthTest : public SnakeModelFixture {
 protected:
  // Replaces any earlier model, so references from a previous call are dead afterwards. A length
  // of 10 at a spacing of 0.5 gives 20 nodes, and minSnakeLength is compared with that node count.
  // The fixture's log is shared by all models built in a test.
  SnakeModel& MakeWith(float minSnakeLength, int maxLength = 100) {
    auto values = testing::DefaultSnakeValues();
    values.minSnakeLength = minSnakeLength;
    values.maxLength = maxLength;
    SnakeModel& m = Make(values);
    m.OnSnakeDeath.Subscribe<&DeathLog::OnSnakeDeath_Handler>(&log);
    return m;
  }

  std::vector<std::string> PartNames() const {
    std::vector<std::string> names;
    for (const auto& part : model->SnakeParts()) names.push_back(part ? part->Name() : "<gone>");
    return names;
  }

  // Spare parts remain children of the snake while inactive, so ChildCount alone would not tell
  // the size of the body.
  int ActiveChildren() const {
    int active = 0;
    for (int i = 0; i < snake.ChildCount(); ++i) active += snake.Child(i)->ActiveSelf() ? 1 : 0;
    return active;
  }

  // Trigger colliders of body parts around `centre`, as a snake's sensors would find them.
  int PartsNear(const Vec3& centre) {
    std::array<engine::core::Handle<engine::physics::Collider>, 8> found;
    return world.System<engine::physics::PhysicsWorld>().OverlapBox(
        centre, Vec3(0.1f, 0.1f, 0.1f), common::Quat::Identity(), found, common::MaskOf(common::LayerType::SnakePart),
        engine::physics::TriggerRule::Include);
  }

  DeathLog log;
};

TEST_F(SnakeModelGrowthTest, AddNodesInsertsBehindTheHeadOrRefusesTheWholeRequest) {
  // 20 + 3 = 23 exceeds 22, so nothing is added, not even the two nodes that would fit. With a
  // limit of 23 the same request just fits.
  SnakeModel& refused = MakeWith(2.0f, 22);
  refused.AddNodes(3);
  EXPECT_EQ(Count(), 20u);
  EXPECT_EQ(refused.SnakeParts().size(), 20u);

  SnakeModel& m = MakeWith(2.0f, 23);
  m.ApplyMovement(kStart + Vec3(0.1f, 0.0f, 0.0f));
  m.Simulate(0.01f);  // gives node 1 a direction of its own
  // Copied by value, since growing the chain may move its nodes in memory.
  const SnakeNode oldNode1 = m.Nodes()[1];
  m.AddNodes(3);

  ASSERT_EQ(Count(), 23u);
  // The new nodes take indices 1 to 3 and old node 1 moves to 4, all at one point. The new ones
  // start with a DistanceScale of 0, while the old node keeps its 1.
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(m.Nodes()[i].Position, oldNode1.Position) << i;
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(m.Nodes()[i].DistanceScale, 0.0f);
    EXPECT_EQ(m.Nodes()[i].Direction, oldNode1.Direction);
    EXPECT_EQ(m.Nodes()[i].NodeScale, 1.0f);
  }
  EXPECT_EQ(m.Nodes()[4].DistanceScale, 1.0f);
  // The new parts are appended: parts are tied to nodes by index only.
  const auto names = PartNames();
  EXPECT_EQ(names[20], "SnakePart_20");
  EXPECT_EQ(names[22], "SnakePart_22");
  EXPECT_EQ(m.SnakeParts()[22]->SiblingIndex(), 22);
  ASSERT_EQ(m.Colliders().size(), 23u);
  EXPECT_EQ(&m.Colliders()[22]->Object(), m.SnakeParts()[22].Get());
  EXPECT_TRUE(m.Colliders()[22]->IsTrigger());
}

TEST_F(SnakeModelGrowthTest, AddNodesNeedsTwoNodesAndIgnoresEmptyRequests) {
  auto values = testing::DefaultSnakeValues();
  values.defaultLength = 0.5f;  // a single node
  SnakeModel& m = Make(values);
  // Empty requests pass without a throw although the body is too short, so the amount has to be
  // checked before the node count.
  m.AddNodes(0);
  m.AddNodes(-2);
  EXPECT_THROW(m.AddNodes(2), std::out_of_range);
  EXPECT_EQ(Count(), 1u);
  EXPECT_EQ(m.SnakeParts().size(), 1u);
}

TEST_F(SnakeModelGrowthTest, AddNodesFromEndExtendsTheTailTowardMinusZ) {
  auto values = testing::DefaultSnakeValues();
  values.bodyNodeScaleCurve = common::Curve::Linear(0.0f, 1.0f, 1.0f, 0.4f);
  values.maxLength = 20;  // no limit on this path
  SnakeModel& m = Make(values);
  m.AddScaleMultiplier(0.5f);
  const Vec3 tail = m.Nodes().back().Position;
  m.AddNodesFromEnd(3);

  ASSERT_EQ(Count(), 23u);
  for (int k = 1; k <= 3; ++k) {
    const SnakeNode& node = m.Nodes()[19 + static_cast<std::size_t>(k)];
    // The old tail is at z = -4.5, so the new nodes lie at -5, -5.5 and -6. They start at full
    // spacing, unlike nodes inserted behind the head.
    EXPECT_EQ(node.Position, tail + Vec3(0.0f, 0.0f, -0.5f * static_cast<float>(k)));
    EXPECT_EQ(node.Direction, Vec3::Back());
    EXPECT_FLOAT_EQ(node.NodeScale, 0.4f * 1.5f);
    EXPECT_EQ(node.DistanceScale, 1.0f);
  }
  EXPECT_EQ(PartNames().back(), "SnakePart_22");
}

struct DelayedGrowthCase {
  int count;
  std::vector<std::size_t> countsAfterEachWait;  // first entry: right after the call
};

TEST_F(SnakeModelGrowthTest, DelayedGrowthAddsTheRemainderFirstThenFullPortions) {
  // Growth comes in portions of 10, one per wait of 0.02 s. 25 leaves a remainder of 5, added
  // during the call, then two portions lead to 35 and 45; the repeated last entry shows that
  // nothing follows. 20 has no remainder, so its first full portion is added at once.
  const DelayedGrowthCase cases[] = {
      {25, {25, 35, 45, 45}},
      {20, {30, 40, 40}},
      {7, {27, 27}},
      {0, {20, 20}},
      {-4, {20, 20}},
  };
  for (const auto& c : cases) {
    SnakeModel& m = MakeWith(2.0f);
    m.AddNodesWithDelay(c.count);
    EXPECT_EQ(Count(), c.countsAfterEachWait[0]) << c.count;
    for (std::size_t wait = 1; wait < c.countsAfterEachWait.size(); ++wait) {
      // Two steps make up one wait; the check after the first catches a portion that comes too
      // early.
      world.Step();  // 0.01 s: still waiting
      EXPECT_EQ(Count(), c.countsAfterEachWait[wait - 1]) << c.count << " wait " << wait;
      world.Step();  // 0.02 s
      EXPECT_EQ(Count(), c.countsAfterEachWait[wait]) << c.count << " wait " << wait;
    }
    EXPECT_EQ(m.SnakeParts().size(), Count());
    for (int i = 0; i < 5; ++i) world.Step();
    EXPECT_EQ(world.Routines().RunningCount(), 0u) << c.count;
  }
}

TEST_F(SnakeModelGrowthTest, DelayedGrowthStopsWhenTheModelIsGone) {
  MakeWith(2.0f).AddNodesWithDelay(30);
  EXPECT_EQ(Count(), 30u);
  // Ten of the 30 nodes were added in the call itself, so two portions are still due when the
  // model goes. The routine has to notice this and end instead of growing a freed model.
  model.reset();
  for (int i = 0; i < 10; ++i) world.Step();
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
  EXPECT_EQ(ActiveChildren(), 30);  // no part was added for the freed model
}

TEST_F(SnakeModelGrowthTest, RemoveNodesDropsTheirPartsAndReportsAShortBody) {
  // 20 - 3 = 17 meets the minimum of 17, so a death is reported, yet the removal is carried out in
  // full.
  SnakeModel& m = MakeWith(17.0f);
  std::vector<engine::core::Handle<engine::core::SceneObject>> removed(m.SnakeParts().begin(),
                                                                      m.SnakeParts().begin() + 3);
  m.RemoveNodes(0, 3);

  EXPECT_EQ(Count(), 17u);
  EXPECT_EQ(m.SnakeParts().size(), 17u);
  EXPECT_EQ(log.deaths, std::vector<TriggerType>{TriggerType::Length});
  EXPECT_EQ(PartNames().front(), "SnakePart_3");
  world.Step();  // the parts leave play at the end of the frame, back into the snake's pool
  for (const auto& part : removed) EXPECT_FALSE(part->ActiveSelf());
  for (const auto& part : m.SnakeParts()) EXPECT_TRUE(part->ActiveInHierarchy());
  ASSERT_EQ(m.Colliders().size(), 17u);
  for (std::size_t i = 0; i < 17; ++i) EXPECT_EQ(&m.Colliders()[i]->Object(), m.SnakeParts()[i].Get());
  EXPECT_EQ(ActiveChildren(), 17);

  // The first remaining node is the new head, moved by the next ApplyMovement.
  m.ApplyMovement(kStart);
  m.Simulate(0.01f);
  EXPECT_EQ(m.Nodes()[0].Position, kStart);
  // 17 nodes have 16 gaps of 0.5, which makes 8.
  EXPECT_FLOAT_EQ(m.Length(), 8.0f);
}

// Parts given back are found by no query from the moment they are removed, and the next growth
// takes them again before the snake makes any object; objects are made a pool step at a time.
TEST_F(SnakeModelGrowthTest, RemovedPartsLeavePlayAtOnceAndComeBackBeforeNewOnesAreMade) {
  SnakeModel& m = MakeWith(2.0f);
  const std::size_t objectsAtStart = world.ObjectCount();
  EXPECT_EQ(snake.ChildCount(), SnakePartPool::CAPACITY_STEP);
  const Vec3 tail = m.Nodes()[19].Position;
  ASSERT_EQ(PartsNear(tail), 1);
  std::set<const engine::core::SceneObject*> removed;
  for (std::size_t i = 10; i < 20; ++i) removed.insert(m.SnakeParts()[i].Get());

  m.RemoveNodes(10, 10);
  EXPECT_EQ(PartsNear(tail), 0) << "a removed part is out of every query at once";
  world.Step();
  EXPECT_EQ(PartsNear(tail), 0);

  m.AddNodesFromEnd(10);
  EXPECT_EQ(world.ObjectCount(), objectsAtStart);
  // Compared as sets, because the order in which parts are reused does not matter. Names and
  // sibling indices do, and must fit the new places in the body.
  std::set<const engine::core::SceneObject*> reused;
  for (std::size_t i = 10; i < 20; ++i) reused.insert(m.SnakeParts()[i].Get());
  EXPECT_EQ(reused, removed);
  const auto names = PartNames();
  EXPECT_EQ(names[10], "SnakePart_10");
  EXPECT_EQ(names[19], "SnakePart_19");
  EXPECT_EQ(m.SnakeParts()[19]->SiblingIndex(), 19);
  EXPECT_EQ(PartsNear(m.Nodes()[19].Position), 1);
  EXPECT_EQ(m.Colliders()[19]->Size(), m.Colliders()[0]->Size());
  EXPECT_TRUE(m.Colliders()[19]->IsTrigger());

  m.AddNodesFromEnd(SnakePartPool::CAPACITY_STEP - 20);  // exactly fills the first step
  EXPECT_EQ(world.ObjectCount(), objectsAtStart);
  m.AddNodesFromEnd(1);
  EXPECT_EQ(world.ObjectCount(), objectsAtStart + SnakePartPool::CAPACITY_STEP);
  EXPECT_EQ(ActiveChildren(), SnakePartPool::CAPACITY_STEP + 1);
}

TEST_F(SnakeModelGrowthTest, RemovalReportsDeathOnlyAtOrBelowTheMinimum) {
  struct Case {
    float minSnakeLength;
    int count;
    bool dies;
  };
  // A body dies at or below the minimum: 17 nodes left die at 17 but not at 16.5, and 18 left
  // survive 17. In the last case the body is under 25 from the start, but removing nothing reports
  // nothing.
  const Case cases[] = {{17.0f, 3, true}, {16.5f, 3, false}, {17.0f, 2, false}, {25.0f, 0, false}};
  for (const auto& c : cases) {
    log.deaths.clear();
    SnakeModel& m = MakeWith(c.minSnakeLength);
    m.RemoveNodes(0, c.count);
    EXPECT_EQ(log.deaths.size(), c.dies ? 1u : 0u) << c.minSnakeLength << " " << c.count;
    EXPECT_EQ(Count(), 20u - static_cast<std::size_t>(c.count));
  }
  // Already short: every further removal reports again.
  log.deaths.clear();
  // 19 and then 18 nodes are both within the minimum of 19, so a listener can be told of the same
  // snake's death more than once.
  SnakeModel& m = MakeWith(19.0f);
  m.RemoveNodes(5, 1);
  m.RemoveNodes(5, 1);
  EXPECT_EQ(log.deaths.size(), 2u);
}

TEST_F(SnakeModelGrowthTest, ARemovalLongerThanTheBodyStopsAtTheTail) {
  SnakeModel& m = MakeWith(2.0f);
  m.RemoveNodes(15, 10);
  EXPECT_EQ(Count(), 15u);
  EXPECT_EQ(m.SnakeParts().size(), 15u);
  EXPECT_TRUE(log.deaths.empty());

  m.RemoveNodes(0, 40);  // a gate taking more than everything
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(log.deaths, std::vector<TriggerType>{TriggerType::Length});
  world.Step();
  EXPECT_EQ(ActiveChildren(), 0);
}

TEST_F(SnakeModelGrowthTest, RemovalOutsideTheChainChangesNothing) {
  SnakeModel& m = MakeWith(2.0f);
  // An overlong count is cut short, but a start outside the chain or a negative count throws, and
  // has to do so before anything is changed.
  EXPECT_THROW(m.RemoveNodes(-1, 2), std::out_of_range);
  EXPECT_THROW(m.RemoveNodes(21, 1), std::out_of_range);
  EXPECT_THROW(m.RemoveNodes(3, -2), std::out_of_range);
  EXPECT_THROW(m.StartSlicing(25), std::out_of_range);
  EXPECT_EQ(Count(), 20u);
  world.Step();
  EXPECT_EQ(ActiveChildren(), 20);
  EXPECT_TRUE(log.deaths.empty());
}

TEST_F(SnakeModelGrowthTest, SlicingRemovesTheCutNodeAndEverythingBehindIt) {
  SnakeModel& m = MakeWith(2.0f);
  // -1 and the node count are what FindPartIndex returns for no obstacle and for one behind the
  // tail, so its result can be passed on without a check.
  m.StartSlicing(-1);
  m.StartSlicing(20);  // the node count: nothing to cut
  EXPECT_EQ(Count(), 20u);
  EXPECT_TRUE(log.deaths.empty());

  m.StartSlicing(12);
  EXPECT_EQ(Count(), 12u);
  EXPECT_EQ(PartNames().back(), "SnakePart_11");

  m.StartSlicing(0);
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(log.deaths, std::vector<TriggerType>{TriggerType::Length});
}

TEST_F(SnakeModelGrowthTest, FindPartIndexComparesWorldZOnly) {
  SnakeModel& m = MakeWith(2.0f);  // nodes at z = 5, 4.5, ..., -4.5
  engine::core::Transform& obstacle = world.CreateObject("Obstacle").GetTransform();
  struct Case {
    Vec3 position;
    int expected;
  };
  // The result is the first node whose z is not above the obstacle's. For 3.2, node 3 at 3.5 is
  // still ahead and node 4 at 3.0 is the first that is not. If no node qualifies, the node count
  // is returned.
  const Case cases[] = {
      {{0.0f, 0.0f, 6.0f}, 0},     // ahead of the head
      {{9.0f, 3.0f, 5.0f}, 0},     // level with the head
      {{0.0f, 0.0f, 3.2f}, 4},     // between nodes 3 (3.5) and 4 (3.0)
      {{0.0f, 0.0f, 3.0f}, 4},     // level with node 4
      {{0.0f, 0.0f, -10.0f}, 20},  // behind the tail
  };
  for (const auto& c : cases) {
    obstacle.SetPosition(c.position);
    EXPECT_EQ(m.FindPartIndex(&obstacle), c.expected) << c.position.z;
  }
  EXPECT_EQ(m.FindPartIndex(nullptr), -1);
}

TEST_F(SnakeModelGrowthTest, ScaleMultiplierIsClampedAndReportsAThinBody) {
  struct Case {
    float amount;
    float expected;
    bool dies;
  };
  // The amount is added to a multiplier of 1: 11 is cut to the maximum of 3, and -99 to 0. The
  // minimum of 0.5 is not a lower clamp but the line for a death, and reaching it exactly already
  // counts.
  const Case cases[] = {{10.0f, 3.0f, false}, {-0.5f, 0.5f, true}, {-100.0f, 0.0f, true}, {0.2f, 1.2f, false}};
  for (const auto& c : cases) {
    auto values = testing::DefaultSnakeValues();
    values.minSnakeScale = 0.5f;
    values.maxSnakeScale = 3.0f;
    SnakeModel& m = Make(values);
    DeathLog deaths;
    m.OnSnakeDeath.Subscribe<&DeathLog::OnSnakeDeath_Handler>(&deaths);
    m.AddScaleMultiplier(c.amount);
    EXPECT_FLOAT_EQ(m.NodeScaleMultiplier(), c.expected) << c.amount;
    EXPECT_EQ(deaths.deaths, c.dies ? std::vector<TriggerType>{TriggerType::Width} : std::vector<TriggerType>{});
    // A zero change re-tests the condition.
    m.AddScaleMultiplier(0.0f);
    EXPECT_EQ(deaths.deaths.size(), c.dies ? 2u : 0u);
  }
}

}  // namespace
}  // namespace game::snake::model
