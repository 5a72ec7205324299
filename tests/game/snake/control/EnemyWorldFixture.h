#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/INodesScaleEffect.h"
#include "common/Vec3.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/configs/MovementConfig.h"
#include "game/configs/SnakeConfig.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/snake/control/EnemySnakeTrigger.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeEnemy.h"
#include "support/TestRoutineRunner.h"

namespace enemytest {

constexpr float kStep = 0.02f;
constexpr float kNodeDistance = 0.5f;
constexpr float kSwallowSpeed = 5.0f;  // a reward arrives in portions 0.1 s apart

using coiltest::TestRoutineRunner;

// A bulge that stays put and remembers whether it was paused.
class ProbeEffect : public common::INodesScaleEffect {
 public:
  bool IsComplete() const override { return false; }
  void UpdateTime(float) override {}
  float GetEffectScale(float) override { return 1.0f; }
  void SetActive(bool isActive) override { active = isActive; }
  bool active = true;
};

// Runs a test's check every frame, after the snakes made before it.
class FrameProbe : public engine::core::Component {
 public:
  explicit FrameProbe(std::function<void()> check) : _check(std::move(check)) {}

 protected:
  void OnFrame() override { _check(); }

 private:
  std::function<void()> _check;
};

struct SnakeSpec {
  std::string name = "Enemy";
  common::Vec3 head{0.0f, 0.5f, 0.0f};
  int nodes = 12;
  bool isTooBig = false;
  // The eater carries the enemy sensor; an enemy crawls on towards `pathEnd` (relative to
  // its head) and stops there.
  bool withEnemySensor = false;
  float pathLength = 0.1f;  // within reach of its end: stands still
  float minSnakeLength = 1.0f;
  float nodeDistance = kNodeDistance;  // its own shape record's spacing
  bool visualizeDeathByLength = false;
  // Its own records where a swallow reads them: the eater's swallow speed paces the chase and
  // the rewards, the eaten snake's effect speed and swallow scale shape the bulge.
  float swallowSpeed = kSwallowSpeed;
  float effectSpeed = 1.0f;
  float swallowEffectScale = 0.5f;
};

// A small level of code-built snakes: every snake is an enemy-type controller with its own
// records, so each one crawls along its own straight path along +z (or stands still) and is
// initialised by its SnakeEnemy on its first frame. A swallow is started by raising the
// eater's hub event, as the enemy sensor's report does.
class EnemyWorldFixture : public ::testing::Test {
 protected:
  EnemyWorldFixture();
  ~EnemyWorldFixture() override;

  game::snake::control::SnakeController& MakeSnake(const SnakeSpec& spec);
  // The reward an edible enemy hands over: a body trigger with these settings.
  void AddBodyReward(game::snake::control::SnakeController& enemy, int length, float width);
  void Swallow(game::snake::control::SnakeController& eater, game::snake::control::SnakeController& enemy);
  void Frames(int n);

  static int NodeCount(const game::snake::control::SnakeController& snake);
  static bool IsMouthOpen(const engine::core::SceneObject& snake);
  static game::configs::SnakeConfig SnakeRecord(const SnakeSpec& spec);
  static game::configs::MovementConfig MovementRecord(const SnakeSpec& spec);

  engine::core::World world;
  game::infrastructure::ServicesHub hub;
  TestRoutineRunner& runner = world.CreateObject("Runner").AddComponent<TestRoutineRunner>();
  engine::core::SceneObject& level = world.CreateObject("Level");
  std::shared_ptr<const game::infrastructure::GameConfig> gameConfig;
  std::shared_ptr<const engine::animation::AnimationControllerAsset> headAnimation;
  std::shared_ptr<const engine::render::Material> material = std::make_shared<engine::render::Material>();
};

}  // namespace enemytest
