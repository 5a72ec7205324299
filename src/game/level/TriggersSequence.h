#pragma once

#include <vector>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "game/level/IScaleTrigger.h"

namespace game::snake::model {
class SnakeModel;
}
namespace game::snake::view {
class SnakeView;
}

namespace game::level {

class DisableWithScale;

// A gate: runs every scale trigger on its object on the snake that passed, disables its own
// collider so it cannot fire again, and shrinks its visuals away when it has a
// DisableWithScale. The triggers and the DisableWithScale are gathered once, on creation.
class TriggersSequence : public engine::core::Component {
 public:
  TriggersSequence() = default;

  // Editor-set fields: "_collider" (the gate's trigger collider).
  static void DescribeFields(engine::assets::FieldList<TriggersSequence>& fields);

  // Initialises every trigger with the snake, then executes each, in component order.
  void Execute(snake::model::SnakeModel& model, snake::view::SnakeView& view);

  // Editor-set.
  engine::core::Handle<engine::physics::Collider> _collider;

 protected:
  void OnCreated() override;

 private:
  engine::core::Handle<DisableWithScale> _disableWithScale;
  std::vector<engine::core::Handle<IScaleTrigger>> _scaleTriggers;
};

}  // namespace game::level
