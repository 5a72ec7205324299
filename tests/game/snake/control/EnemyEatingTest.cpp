#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "EnemyWorldFixture.h"
#include "engine/core/Handle.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/snake/control/EatEnemySnakeBehaviour.h"
#include "game/snake/control/EnemySnakeFollow.h"
#include "game/snake/control/SnakeTriggers.h"
#include "game/snake/model/SwallowScaleEffect.h"
#include "game/snake/movement/EatEnemySnakeMovement.h"

namespace {

using common::Vec3;
using engine::core::Handle;
using engine::core::SceneObject;
using enemytest::EnemyWorldFixture;
using enemytest::SnakeSpec;
using game::snake::control::EnemySnakeFollow;
using game::snake::control::SnakeController;
using game::snake::movement::EatEnemySnakeMovement;

class EnemyEatingTest : public EnemyWorldFixture {
 protected:
  // An eater of `eaterNodes` nodes with its head 0.5 behind the tail of an enemy of
  // `enemyNodes` nodes whose head is at z = 10, both standing still until the chase.
  void MakePair(int eaterNodes, int enemyNodes, bool tooBig = false, float x = 0.0f, float enemyPath = 0.1f) {
    SnakeSpec enemySpec;
    enemySpec.pathLength = enemyPath;
    enemySpec.head = {x, 0.5f, 10.0f};
    enemySpec.nodes = enemyNodes;
    enemySpec.isTooBig = tooBig;
    enemy = &MakeSnake(enemySpec);
    SnakeSpec eaterSpec;
    eaterSpec.name = "Eater";
    eaterSpec.head = {x, 0.5f, 10.0f - enemytest::kNodeDistance * static_cast<float>(enemyNodes)};
    eaterSpec.nodes = eaterNodes;
    eater = &MakeSnake(eaterSpec);
    enemyObject = &enemy->Object();
    Frames(1);  // both are initialised on their first frame
  }

  EatEnemySnakeMovement* Bite() const {
    return dynamic_cast<EatEnemySnakeMovement*>(eater->Movement()->MovementModifier().get());
  }

  // Runs frames while `goOn` holds, at most `maxFrames`, and returns the enemy's node counts
  // in the order they appeared, read after the eater's step of each frame (the enemy may go at
  // the end of the frame of its last bite).
  std::vector<int> RunChase(int maxFrames, const std::function<bool()>& goOn) {
    // Shared with the probe, which outlives this call.
    auto counts = std::make_shared<std::vector<int>>(1, NodeCount(*enemy));
    Handle<SnakeController> watched(enemy);
    world.CreateObject("Probe").AddComponent<enemytest::FrameProbe>([counts, watched] {
      if (SnakeController* alive = watched.Get(); alive != nullptr && NodeCount(*alive) != counts->back())
        counts->push_back(NodeCount(*alive));
    });
    for (int i = 0; i < maxFrames && goOn(); ++i) Frames(1);
    return *counts;
  }

  static int NodeCountOf(const game::snake::model::SnakeModel& model) { return static_cast<int>(model.Nodes().size()); }

  SnakeController* eater = nullptr;
  SnakeController* enemy = nullptr;
  Handle<SceneObject> enemyObject;
};

TEST(EnemySnakeFollow, ABiteTakesTheRemainderOfFiveOrFive) {
  const int cases[][2] = {{12, 2}, {10, 5}, {7, 2}, {5, 5}, {3, 3}, {1, 1}, {0, 5}};
  for (const auto& c : cases) EXPECT_EQ(EnemySnakeFollow::BiteStep(c[0]), c[1]) << c[0] << " nodes";
}

TEST_F(EnemyEatingTest, ATwelveNodeEnemyIsBittenAtTenAndFiveThenRemoved) {
  MakePair(20, 12);
  const Vec3 node10 = enemy->Model()->Nodes()[10].Position;
  const std::weak_ptr<game::snake::model::SnakeModel> enemyBody = enemy->SharedModel();
  Swallow(*eater, *enemy);

  ASSERT_NE(Bite(), nullptr);
  EXPECT_EQ(Bite()->TargetPosition(), node10);
  EXPECT_TRUE(IsMouthOpen(eater->Object()));

  EXPECT_EQ(RunChase(200, [&] { return enemyObject.Get() != nullptr; }), (std::vector<int>{12, 10, 5}));
  EXPECT_EQ(enemyObject.Get(), nullptr);
  EXPECT_FALSE(IsMouthOpen(eater->Object()));
  EXPECT_EQ(eater->Movement()->MovementModifier(), nullptr);
  // The last bite ended once the head was past node 5 (z = 7.5) by the offset.
  EXPECT_GE(eater->GetTransform().Position().z, 7.5f + EatEnemySnakeMovement::EAT_OFFSET);
  EXPECT_LT(eater->GetTransform().Position().z, 7.5f + EatEnemySnakeMovement::EAT_OFFSET + 0.2f);
  EXPECT_TRUE(eater->IsSwitchedOn());
  EXPECT_TRUE(enemyBody.expired()) << "the finished chase keeps nothing of the eaten body";
}

TEST_F(EnemyEatingTest, TheFirstBiteLeavesAMultipleOfFiveOrTheEnemyIsFinishedAtOnce) {
  struct Case {
    int enemyNodes;
    int firstBiteEnd;  // -1: no bite, the enemy goes inside the call
  };
  const Case cases[] = {{12, 10}, {10, 5}, {7, 5}, {5, -1}, {3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemyNodes << " nodes");
    MakePair(20, c.enemyNodes, false, 5.0f * static_cast<float>(c.enemyNodes));
    const std::vector<game::snake::model::SnakeNode> before = enemy->Model()->Nodes();
    Swallow(*eater, *enemy);
    if (c.firstBiteEnd < 0) {
      EXPECT_EQ(Bite(), nullptr);
      EXPECT_TRUE(enemy->Object().IsBeingDestroyed());
      EXPECT_FALSE(IsMouthOpen(eater->Object()));
    } else {
      ASSERT_NE(Bite(), nullptr);
      EXPECT_EQ(Bite()->TargetPosition(), before[static_cast<std::size_t>(c.firstBiteEnd)].Position);
      EXPECT_FALSE(enemy->Object().IsBeingDestroyed());
      EXPECT_TRUE(IsMouthOpen(eater->Object()));
    }
  }
}

TEST_F(EnemyEatingTest, AThreeNodeEnemyGoesAtOnceWhileItsBulgeAndRewardGoOn) {
  MakePair(20, 3);
  AddBodyReward(*enemy, 20, 0.0f);
  Swallow(*eater, *enemy);

  EXPECT_TRUE(enemyObject->IsBeingDestroyed());
  EXPECT_EQ(Bite(), nullptr);
  EXPECT_FALSE(IsMouthOpen(eater->Object()));
  EXPECT_EQ(NodeCount(*eater), 22);  // the first portion comes inside the call

  Frames(30);
  EXPECT_EQ(enemyObject.Get(), nullptr);
  EXPECT_GT(NodeCount(*eater), 22);
  float thickest = 1.0f;
  for (const auto& node : eater->Model()->Nodes()) thickest = std::max(thickest, node.EffectNodeScale);
  EXPECT_GT(thickest, 1.0f);
}

TEST_F(EnemyEatingTest, TheRewardArrivesInTenPortions) {
  MakePair(20, 12);
  AddBodyReward(*enemy, 25, 0.5f);  // 2 nodes and 0.05 width a portion: 25 / 10 truncates
  auto& reward = *enemy->Object().GetComponent<game::level::BodyScaleTrigger>();
  Swallow(*eater, *enemy);
  EXPECT_TRUE(reward.IsUsed());

  // Portion k comes k x 0.5 / swallow speed = k x 0.1 s after the start: every 5 frames.
  std::vector<int> grown{NodeCount(*eater) - 20};
  for (int portion = 1; portion < 12; ++portion) {
    Frames(5);
    grown.push_back(NodeCount(*eater) - 20);
  }
  EXPECT_EQ(grown, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 20}));
  EXPECT_NEAR(eater->Model()->NodeScaleMultiplier(), 1.5f, 1e-5f);
}

// Guards against swapping whose records feed the swallow: the bulge runs at the eaten snake's
// effect speed with its swallow scale, while the chase and the reward portions go at the
// eater's swallow speed. Every one of the three differs between the two snakes here.
TEST_F(EnemyEatingTest, TheEatenSnakesRecordsShapeTheBulgeAndTheEatersSpeedPacesChaseAndRewards) {
  SnakeSpec enemySpec;
  enemySpec.head = {0.0f, 0.5f, 10.0f};
  enemySpec.swallowSpeed = 2.5f;
  enemySpec.effectSpeed = 3.0f;
  enemySpec.swallowEffectScale = 0.8f;
  enemy = &MakeSnake(enemySpec);
  SnakeSpec eaterSpec;
  eaterSpec.name = "Eater";
  eaterSpec.head = {0.0f, 0.5f, 4.0f};
  eaterSpec.nodes = 20;
  eater = &MakeSnake(eaterSpec);
  Frames(1);
  AddBodyReward(*enemy, 20, 0.0f);  // 2 nodes a portion
  const Vec3 start = eater->GetTransform().Position();
  Swallow(*eater, *enemy);

  ASSERT_EQ(eater->Model()->NodeScaleEffects().size(), 1u);
  auto bulge = std::dynamic_pointer_cast<game::snake::model::SwallowScaleEffect>(eater->Model()->NodeScaleEffects()[0]);
  ASSERT_NE(bulge, nullptr);
  const float placed = bulge->Place();
  Frames(5);  // 0.1 s
  EXPECT_NEAR(bulge->Place() - placed, 3.0f * 0.1f, 1e-4f);  // the enemy's effect speed
  EXPECT_NEAR(common::Distance(eater->GetTransform().Position(), start), enemytest::kSwallowSpeed * 0.1f, 1e-3f);
  // Portions 0.5 / 5 = 0.1 s apart (the eater's speed): the first at once, the second by now.
  EXPECT_EQ(NodeCount(*eater), 24);
  float thickest = 1.0f;
  for (const auto& node : eater->Model()->Nodes()) thickest = std::max(thickest, node.EffectNodeScale);
  EXPECT_NEAR(thickest, 1.8f, 1e-4f);  // the enemy's swallow scale
}

TEST_F(EnemyEatingTest, ATooBigEnemyIsBittenAt25_20And15ThenTheEaterDiesWithItsMouthOpen) {
  MakePair(20, 30, true, 0.0f, 100.0f);  // the enemy crawls on meanwhile
  AddBodyReward(*enemy, 20, 0.5f);
  auto probe = std::make_shared<enemytest::ProbeEffect>();
  eater->Model()->AddNodesEffect(probe);
  Handle<SnakeController> eaterHandle(eater);
  SceneObject& eaterObject = eater->Object();
  Swallow(*eater, *enemy);

  EXPECT_EQ(RunChase(400, [&] { return eaterHandle.Get() != nullptr; }), (std::vector<int>{30, 25, 20, 15}));
  EXPECT_EQ(eaterHandle.Get(), nullptr);
  EXPECT_FALSE(probe->active);
  EXPECT_TRUE(IsMouthOpen(eaterObject));
  EXPECT_FALSE(enemy->Object().GetComponent<game::level::BodyScaleTrigger>()->IsUsed());
  EXPECT_FALSE(enemy->Object().IsBeingDestroyed());
  // Neither snake takes input any more: the enemy stops on its path.
  const Vec3 stopped = enemy->GetTransform().Position();
  Frames(10);
  EXPECT_EQ(enemy->GetTransform().Position(), stopped);
}

TEST_F(EnemyEatingTest, ABiteWhoseTargetIsPassedCompletesOnItsFirstStepWithoutMoving) {
  MakePair(20, 12);
  // The eater stands well past the enemy's head: every bite's target is behind its mouth.
  eater->GetTransform().SetPosition({3.0f, 0.5f, 20.0f});
  eater->Model()->ApplyMovement(eater->GetTransform().Position());
  const Vec3 start = eater->GetTransform().Position();
  Swallow(*eater, *enemy);

  int frames = 0;
  const std::vector<int> counts = RunChase(10, [&] {
    EXPECT_EQ(eater->GetTransform().Position(), start) << "after frame " << frames;
    return enemyObject.Get() != nullptr && ++frames > 0;
  });
  // One bite a frame: cut at 10 in the first frame, at 5 in the second, which also ends it.
  EXPECT_EQ(counts, (std::vector<int>{12, 10, 5}));
  EXPECT_EQ(frames, 2);
}

TEST_F(EnemyEatingTest, AnEnemyShortenedDuringABiteIsFinishedFromItsCurrentTail) {
  MakePair(20, 12);
  Swallow(*eater, *enemy);
  Frames(2);
  enemy->Model()->StartSlicing(3);  // an obstacle takes everything behind node 2
  ASSERT_EQ(NodeCount(*enemy), 3);

  RunChase(200, [&] { return enemyObject.Get() != nullptr; });
  EXPECT_EQ(enemyObject.Get(), nullptr);
  EXPECT_FALSE(IsMouthOpen(eater->Object()));
  EXPECT_EQ(eater->Movement()->MovementModifier(), nullptr);
}

TEST_F(EnemyEatingTest, ATooBigEnemyShorterThanTheEaterIsNeverBittenBelowItsHead) {
  MakePair(20, 8, true);  // the stop index would be 8 - 20 = -12
  Handle<SnakeController> eaterHandle(eater);
  Swallow(*eater, *enemy);
  ASSERT_NE(Bite(), nullptr);
  EXPECT_EQ(Bite()->TargetPosition(), enemy->Model()->Nodes()[5].Position);

  // One bite of 3, then the losing finish: the head node and the four behind it stay.
  EXPECT_EQ(RunChase(200, [&] { return eaterHandle.Get() != nullptr; }), (std::vector<int>{8, 5}));
  EXPECT_EQ(eaterHandle.Get(), nullptr);
  EXPECT_EQ(NodeCount(*enemy), 5);
}

// The chase bites the enemy's body, not its controller: an enemy that dies by length after the
// first bite (its minimum length is 10) loses its controller, and is still bitten down to its
// head before its object goes. Ending the chase with the controller left nodes 5 to 9 uneaten.
TEST_F(EnemyEatingTest, AnEnemyWhoseControllerDiedIsStillBittenDownToItsHead) {
  SnakeSpec enemySpec;
  enemySpec.head = {0.0f, 0.5f, 10.0f};
  enemySpec.minSnakeLength = 10.0f;
  enemy = &MakeSnake(enemySpec);
  SnakeSpec eaterSpec;
  eaterSpec.name = "Eater";
  eaterSpec.head = {0.0f, 0.5f, 10.0f - enemytest::kNodeDistance * 12.0f};
  eaterSpec.nodes = 20;
  eater = &MakeSnake(eaterSpec);
  enemyObject = &enemy->Object();
  Frames(1);
  const std::shared_ptr<game::snake::model::SnakeModel> enemyBody = enemy->SharedModel();
  const Handle<SnakeController> enemyController(enemy);
  Swallow(*eater, *enemy);

  std::vector<int> counts{12};
  for (int i = 0; i < 200 && enemyObject.Get() != nullptr; ++i) {
    Frames(1);
    if (NodeCountOf(*enemyBody) != counts.back()) counts.push_back(NodeCountOf(*enemyBody));
  }
  EXPECT_EQ(counts, (std::vector<int>{12, 10, 5}));
  EXPECT_EQ(enemyController.Get(), nullptr);  // it died with the first bite
  EXPECT_EQ(enemyObject.Get(), nullptr);
  EXPECT_FALSE(IsMouthOpen(eater->Object()));
  EXPECT_EQ(eater->Movement()->MovementModifier(), nullptr);
}

TEST_F(EnemyEatingTest, AnEnemyWhoseObjectWentDuringABiteIsFinishedWhenTheBiteEnds) {
  MakePair(20, 12);
  Swallow(*eater, *enemy);
  Frames(2);
  world.Destroy(*enemyObject);
  Frames(1);
  ASSERT_EQ(enemyObject.Get(), nullptr);

  for (int i = 0; i < 100 && IsMouthOpen(eater->Object()); ++i) Frames(1);
  EXPECT_FALSE(IsMouthOpen(eater->Object()));
  EXPECT_EQ(eater->Movement()->MovementModifier(), nullptr);
}

TEST_F(EnemyEatingTest, ClearingTheEatersModifierAbandonsTheChase) {
  MakePair(20, 12);
  Swallow(*eater, *enemy);
  RunChase(200, [&] { return NodeCount(*enemy) == 12; });
  ASSERT_EQ(NodeCount(*enemy), 10);
  eater->Movement()->RemoveMovementModifier();  // as eating food does

  Frames(100);
  EXPECT_EQ(NodeCount(*enemy), 10);
  EXPECT_FALSE(enemyObject->IsBeingDestroyed());
  EXPECT_TRUE(IsMouthOpen(eater->Object()));
}

// The eater keeps its chase's bites and its sensor hub keeps the behaviour with its bulges:
// a second swallow with the same ones must start as fresh ones would. Here the first chase
// leaves a bite moving with a direction, and the second starts with the head past every
// target, where a fresh bite's first step does not move at all.
TEST_F(EnemyEatingTest, ASecondSwallowWithTheKeptBitesAndBehaviourStartsAfresh) {
  MakePair(20, 12);
  auto behaviour = std::make_shared<game::snake::control::EatEnemySnakeBehaviour>(*enemy);
  eater->_triggers->OnBehaviourChanged.Raise(behaviour);
  const common::INodesScaleEffect* firstBulge = eater->Model()->NodeScaleEffects().at(0).get();
  for (int i = 0; i < 3000 && (enemyObject.Get() != nullptr || !eater->Model()->NodeScaleEffects().empty()); ++i)
    Frames(1);
  ASSERT_EQ(enemyObject.Get(), nullptr);
  ASSERT_TRUE(eater->Model()->NodeScaleEffects().empty()) << "the first bulge has left the body";

  SnakeSpec secondSpec;
  secondSpec.name = "Second";
  secondSpec.head = eater->GetTransform().Position() - Vec3{0.0f, 0.0f, 3.0f};
  enemy = &MakeSnake(secondSpec);
  enemyObject = &enemy->Object();
  Frames(1);
  const Vec3 start = eater->GetTransform().Position();
  const game::snake::model::SwallowScaleEffect fresh(enemy->MovementConfig().EffectSpeed(),
                                                     enemy->SnakeConfig().SwallowEffectScale(),
                                                     enemy->Model()->Length() / eater->Model()->Length());
  behaviour->Reset(*enemy);
  eater->_triggers->OnBehaviourChanged.Raise(behaviour);

  ASSERT_EQ(eater->Model()->NodeScaleEffects().size(), 1u);
  auto bulge = std::dynamic_pointer_cast<game::snake::model::SwallowScaleEffect>(eater->Model()->NodeScaleEffects()[0]);
  ASSERT_NE(bulge, nullptr);
  EXPECT_EQ(bulge.get(), firstBulge) << "the let-go bulge is used again";
  EXPECT_FALSE(bulge->IsComplete());
  EXPECT_EQ(bulge->Place(), fresh.Place());
  int frames = 0;
  const std::vector<int> counts = RunChase(10, [&] {
    EXPECT_EQ(eater->GetTransform().Position(), start) << "after frame " << frames;
    return enemyObject.Get() != nullptr && ++frames > 0;
  });
  EXPECT_EQ(counts, (std::vector<int>{12, 10, 5}));
  EXPECT_FALSE(IsMouthOpen(eater->Object()));
}

}  // namespace
