#pragma once

#include <memory>

#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/level/IScaleTrigger.h"

namespace game::level {

// Grows or shrinks the snake's head: adds a vector to its scale, or the same amount on all
// three axes in proportional mode. The view animates the head to the new size.
class HeadScaleTrigger : public engine::core::Component, public IScaleTrigger {
 public:
  static constexpr int DELAYED_STEPS = 10;

  HeadScaleTrigger() = default;

  // Editor-set fields: "_scaleMultiplier" [x, y, z], "_shouldScaleProportionally",
  // "_proportionalScaler".
  static void DescribeFields(engine::assets::FieldList<HeadScaleTrigger>& fields);

  // Takes the view (the model is not needed) and the routine runner.
  void Init(snake::model::SnakeModel& model, snake::view::SnakeView& view) override;
  // Applies the settings again on every call.
  void Execute() override;
  // Divides the settings by ten in place and applies the tenth ten times, 0.5 / speed
  // seconds apart, the first at once. Later calls do nothing.
  void ExecuteWithDelay(float speed) override;

  bool IsUsed() const { return isUsed; }

  // Editor-set.
  common::Vec3 _scaleMultiplier;
  bool _shouldScaleProportionally = false;
  float _proportionalScaler = 0.0f;

 private:
  common::Vec3 HeadScale() const;
  static engine::routines::Routine ExecuteWithDelayRoutine(std::weak_ptr<const int> viewAlive,
                                                           snake::view::SnakeView* view, common::Vec3 portion,
                                                           float delay);
  snake::view::SnakeView& View() const;

  engine::core::Handle<infrastructure::ICoroutineRunnerService> _coroutineRunnerService;
  bool isUsed = false;
  snake::view::SnakeView* _view = nullptr;
  std::weak_ptr<const int> _viewAlive;
};

}  // namespace game::level
