/*
 * Builds a small world with a complete snake in it, so that level tests can run gates and triggers
 * against a real body model and view. The constructor steps the clock at a fixed rate, adds the
 * components the snake and its head need, and then creates and initializes the model and the view
 * from TestSnakeConfig. Tests act on the model and view, move time on with Seconds, and read the
 * result from NodeCount or the head's transform.
 */
#pragma once

#include <memory>
#include <optional>

#include "common/Curve.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/World.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/configs/SnakeConfig.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/snake/model/SnakeModel.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeHeadAnimationEvents.h"
#include "game/snake/view/SnakeView.h"
#include "support/TestRoutineRunner.h"

namespace leveltest {

using coiltest::TestRoutineRunner;

// Round numbers: 20 nodes half a unit apart, width multiplier 1 within [0.1, 3], head scale
// tweens shorter than a frame.
inline game::configs::SnakeConfig TestSnakeConfig() {
  game::configs::SnakeConfig::Values v;
  v.defaultLength = 10.0f;
  v.nodeDistance = 0.5f;
  v.minSnakeScale = 0.1f;
  v.minSnakeLength = 2.0f;
  v.diameter = 1.0f;
  v.nodesDistanceNormalizationDuration = 0.5f;
  v.maxSnakeScale = 3.0f;
  v.maxLength = 200;
  v.bodyNodeScaleCurve = common::Curve::Constant(1.0f);
  v.bodyNormalizationDuration = 0.5f;
  v.verticesInNode = 6;
  v.lookDirectionLerpSpeed = 10.0f;
  // Stays below SnakeWorld::kStep (0.02 against 0.05), which is what lets a head tween finish
  // within one frame.
  v.headScaleSpeed = 0.02f;
  v.headScaleCurve = common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  return game::configs::SnakeConfig(v);
}

// A world with a service registry holding a routine runner, and a snake (body model and
// view with its head) ready to be acted on.
struct SnakeWorld {
  static constexpr float kStep = 0.05f;

  // Declared first because the references below are initialized from it. Members are destroyed in
  // reverse order, so the view and the model go before the world that holds their objects.
  engine::core::World world;
  game::infrastructure::ServicesHub services;
  TestRoutineRunner& runner = world.CreateObject("Runner").AddComponent<TestRoutineRunner>();
  engine::core::SceneObject& snake = world.CreateObject("Snake");
  engine::core::SceneObject& head = world.CreateObject("Head", &snake);
  // Optional so that it can be built once the components are in place, and so that a test can
  // reset it to play the snake's death while the world goes on.
  std::optional<game::snake::model::SnakeModel> model;
  std::optional<game::snake::view::SnakeView> view;

  SnakeWorld() {
    world.Clock().UseFixedStep(kStep);
    services.RegisterService<game::infrastructure::ICoroutineRunnerService>(runner);
    snake.AddComponent<engine::render::MeshHolder>();
    snake.AddComponent<engine::render::MeshDrawer>(std::make_shared<engine::render::Material>());
    auto& snakeHead = head.AddComponent<game::snake::view::SnakeHead>();
    snakeHead._animator = &head.AddComponent<engine::animation::AnimationController>();
    snakeHead._animationsEvents = &head.AddComponent<game::snake::view::SnakeHeadAnimationEvents>();
    // The model gets the runner directly through a handle, not by looking it up in services.
    model.emplace(snake.GetTransform(),
                  engine::core::Handle<game::infrastructure::ICoroutineRunnerService>(&runner));
    model->Initialize(TestSnakeConfig());
    view.emplace(snake);
    view->Initialize(TestSnakeConfig());
  }

  // Signed, so that a count can be compared with a start count plus a negative change.
  int NodeCount() const { return static_cast<int>(model->Nodes().size()); }

  // Rounds to the nearest whole frame, since a float division may land just under the exact count:
  // 0.3 s gives 6 frames, not 5.
  void Seconds(float seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) world.Step();
  }
};

}  // namespace leveltest
