#pragma once

#include <memory>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/level/IScaleTrigger.h"
#include "game/level/ScaleSettings.h"

namespace game::level {

// Changes the body's length and width: a negative Length removes nodes from the head end at
// once, any other grows the tail over the next frames; Width is added to the width
// multiplier either way.
class BodyScaleTrigger final : public engine::core::Component, public IScaleTrigger {
 public:
  static constexpr int DELAYED_STEPS = 10;

  BodyScaleTrigger() = default;

  // Editor-set fields: "_scale" {"Width", "Length"}.
  static void DescribeFields(engine::assets::FieldList<BodyScaleTrigger>& fields);

  // Takes the model (the view is not needed) and the routine runner.
  void Init(snake::model::SnakeModel& model, snake::view::SnakeView& view) override;
  // Applies the settings again on every call.
  void Execute() override;
  // Divides the settings by ten in place (Length in whole nodes, truncated) and applies the
  // tenth ten times, 0.5 / speed seconds apart, the first at once. Later calls do nothing.
  void ExecuteWithDelay(float speed) override;

  const ScaleSettings& Settings() const { return _scale; }
  bool IsUsed() const { return isUsed; }

  // Editor-set.
  ScaleSettings _scale;

 private:
  static void Apply(snake::model::SnakeModel& model, const ScaleSettings& scale);
  static engine::routines::Routine ExecuteWithDelayRoutine(std::weak_ptr<const int> modelAlive,
                                                           snake::model::SnakeModel* model, ScaleSettings portion,
                                                           float delay);
  snake::model::SnakeModel& Model() const;

  engine::core::Handle<infrastructure::ICoroutineRunnerService> _coroutineRunnerService;
  snake::model::SnakeModel* _model = nullptr;
  std::weak_ptr<const int> _modelAlive;
  bool isUsed = false;
};

}  // namespace game::level
