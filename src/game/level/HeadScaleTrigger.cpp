#include "game/level/HeadScaleTrigger.h"

#include "common/NullReferenceError.h"
#include "engine/assets/Reflection.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/snake/view/SnakeView.h"

namespace game::level {

void HeadScaleTrigger::DescribeFields(engine::assets::FieldList<HeadScaleTrigger>& fields) {
  fields.Field("_scaleMultiplier", &HeadScaleTrigger::_scaleMultiplier)
      .Field("_shouldScaleProportionally", &HeadScaleTrigger::_shouldScaleProportionally)
      .Field("_proportionalScaler", &HeadScaleTrigger::_proportionalScaler);
}

void HeadScaleTrigger::Init(snake::model::SnakeModel&, snake::view::SnakeView& view) {
  _view = &view;
  _viewAlive = view.LifeToken();
  _coroutineRunnerService = &infrastructure::ServicesHub::Container().Resolve<infrastructure::ICoroutineRunnerService>();
}

void HeadScaleTrigger::Execute() { View().AddHeadScale(HeadScale()); }

void HeadScaleTrigger::ExecuteWithDelay(float speed) {
  if (isUsed) return;
  isUsed = true;
  const float delay = (5.0f / speed) / static_cast<float>(DELAYED_STEPS);
  const float steps = static_cast<float>(DELAYED_STEPS);
  _scaleMultiplier = _scaleMultiplier / steps;
  _proportionalScaler /= steps;
  // The routine keeps its own copy of the portion and of the view's life, so it goes on
  // when this trigger (an enemy being swallowed) is destroyed meanwhile.
  _coroutineRunnerService->StartCoroutine(ExecuteWithDelayRoutine(_viewAlive, &View(), HeadScale(), delay));
}

common::Vec3 HeadScaleTrigger::HeadScale() const {
  if (_shouldScaleProportionally) return {_proportionalScaler, _proportionalScaler, _proportionalScaler};
  return _scaleMultiplier;
}

engine::routines::Routine HeadScaleTrigger::ExecuteWithDelayRoutine(std::weak_ptr<const int> viewAlive,
                                                                     snake::view::SnakeView* view,
                                                                     common::Vec3 portion, float delay) {
  for (int step = 0; step < DELAYED_STEPS; ++step) {
    // The view goes with its controller when the snake dies; a freed view is not touched.
    if (viewAlive.expired()) co_return;
    view->AddHeadScale(portion);
    co_await engine::routines::WaitSeconds{delay};
  }
}

snake::view::SnakeView& HeadScaleTrigger::View() const {
  if (_view == nullptr || _viewAlive.expired())
    throw common::NullReferenceError("HeadScaleTrigger has no snake view: Init was not called or the view is gone.");
  return *_view;
}

}  // namespace game::level
