/*
 * Collects the scale triggers beside it on creation and, when executed, runs them on the given
 * snake before switching its collider off and starting the shrink.
 */
#include "game/level/TriggersSequence.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/level/DisableWithScale.h"

namespace game::level {

void TriggersSequence::DescribeFields(engine::assets::FieldList<TriggersSequence>& fields) {
  fields.Field("_collider", &TriggersSequence::_collider);
}

void TriggersSequence::OnCreated() {
  std::vector<IScaleTrigger*> triggers;
  Object().GetComponents(triggers);
  _scaleTriggers.assign(triggers.begin(), triggers.end());
  _disableWithScale = GetComponent<DisableWithScale>();
}

void TriggersSequence::Execute(snake::model::SnakeModel& model, snake::view::SnakeView& view) {
  // Two passes, so every live trigger has had its Init before the first Execute runs; a handle
  // whose trigger is gone is skipped.
  for (const auto& trigger : _scaleTriggers)
    if (IScaleTrigger* live = trigger.Get()) live->Init(model, view);
  for (const auto& trigger : _scaleTriggers)
    if (IScaleTrigger* live = trigger.Get()) live->Execute();
  if (engine::physics::Collider* collider = _collider.Get()) collider->SetEnabled(false);
  if (DisableWithScale* disable = _disableWithScale.Get()) disable->StartScale();
}

}  // namespace game::level
