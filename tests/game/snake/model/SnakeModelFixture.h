#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/Curve.h"
#include "engine/core/World.h"
#include "game/configs/SnakeConfig.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/snake/model/SnakeModel.h"
#include "support/TestRoutineRunner.h"

namespace game::snake::model::testing {

using coiltest::TestRoutineRunner;

// An effect whose answers are set by the test; it completes in the first GetEffectScale
// after `completeAfterUpdates` clock updates.
class ScriptedEffect : public common::INodesScaleEffect {
 public:
  explicit ScriptedEffect(float scale, int completeAfterUpdates = 1000) : scale(scale), completeAfter(completeAfterUpdates) {}

  bool IsComplete() const override { return complete; }
  void UpdateTime(float) override { ++updates; }
  float GetEffectScale(float) override {
    if (updates >= completeAfter) complete = true;
    return scale;
  }
  void SetActive(bool isActive) override { active = isActive; }

  float scale;
  int completeAfter;
  int updates = 0;
  bool complete = false;
  bool active = true;
};

// The snake values the tests start from; each test changes what it looks at.
inline configs::SnakeConfig::Values DefaultSnakeValues() {
  configs::SnakeConfig::Values v;
  v.defaultLength = 10.0f;
  v.nodeDistance = 0.5f;
  v.minSnakeScale = 0.1f;
  v.minSnakeLength = 2.0f;
  v.diameter = 1.0f;
  v.nodesDistanceNormalizationDuration = 0.5f;
  v.maxSnakeScale = 3.0f;
  v.maxLength = 100;
  v.bodyNodeScaleCurve = common::Curve::Constant(1.0f);
  v.bodyNormalizationDuration = 0.5f;
  return v;
}

// A world with a snake object at (1, 0, 5) and a routine runner; Make() builds the model.
class SnakeModelFixture : public ::testing::Test {
 protected:
  static constexpr common::Vec3 kStart{1.0f, 0.0f, 5.0f};

  SnakeModelFixture() {
    world.Clock().UseFixedStep(0.01f);
    snake.GetTransform().SetPosition(kStart);
  }

  SnakeModel& Make(const configs::SnakeConfig::Values& values = DefaultSnakeValues()) {
    model.emplace(snake.GetTransform(), engine::core::Handle<infrastructure::ICoroutineRunnerService>(&runner));
    model->Initialize(configs::SnakeConfig(values));
    return *model;
  }

  std::size_t Count() const { return model->Nodes().size(); }

  engine::core::World world;
  engine::core::SceneObject& snake = world.CreateObject("Snake");
  TestRoutineRunner& runner = world.CreateObject("Runner").AddComponent<TestRoutineRunner>();
  std::optional<SnakeModel> model;
};

}  // namespace game::snake::model::testing
