#include "game/level/BodyScaleTrigger.h"

#include <cstdlib>

#include "common/MathRules.h"
#include "common/NullReferenceError.h"
#include "engine/assets/Reflection.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/snake/model/SnakeModel.h"

namespace game::level {

void BodyScaleTrigger::DescribeFields(engine::assets::FieldList<BodyScaleTrigger>& fields) {
  fields.Field("_scale", &BodyScaleTrigger::_scale);
}

void BodyScaleTrigger::Init(snake::model::SnakeModel& model, snake::view::SnakeView&) {
  _model = &model;
  _modelAlive = model.LifeToken();
  _coroutineRunnerService = &infrastructure::ServicesHub::Container().Resolve<infrastructure::ICoroutineRunnerService>();
}

void BodyScaleTrigger::Execute() { Apply(Model(), _scale); }

void BodyScaleTrigger::ExecuteWithDelay(float speed) {
  if (isUsed) return;
  isUsed = true;
  const float delay = (5.0f / speed) / static_cast<float>(DELAYED_STEPS);
  _scale.Length /= DELAYED_STEPS;
  _scale.Width /= static_cast<float>(DELAYED_STEPS);
  // The routine keeps its own copy of the portion and of the model's life, so it goes on
  // when this trigger (an enemy being swallowed) is destroyed meanwhile.
  _coroutineRunnerService->StartCoroutine(ExecuteWithDelayRoutine(_modelAlive, &Model(), _scale, delay));
}

void BodyScaleTrigger::Apply(snake::model::SnakeModel& model, const ScaleSettings& scale) {
  if (common::Sign(static_cast<float>(scale.Length)) < 0.0f) {
    model.RemoveNodes(0, std::abs(scale.Length));
  } else {
    model.AddNodesWithDelay(scale.Length);
  }
  model.AddScaleMultiplier(scale.Width);
}

engine::routines::Routine BodyScaleTrigger::ExecuteWithDelayRoutine(std::weak_ptr<const int> modelAlive,
                                                                     snake::model::SnakeModel* model,
                                                                     ScaleSettings portion, float delay) {
  for (int step = 0; step < DELAYED_STEPS; ++step) {
    // The body goes with its controller when the snake dies; a freed body is not touched.
    if (modelAlive.expired()) co_return;
    Apply(*model, portion);
    co_await engine::routines::WaitSeconds{delay};
  }
}

snake::model::SnakeModel& BodyScaleTrigger::Model() const {
  if (_model == nullptr || _modelAlive.expired())
    throw common::NullReferenceError("BodyScaleTrigger has no snake body: Init was not called or the body is gone.");
  return *_model;
}

}  // namespace game::level
