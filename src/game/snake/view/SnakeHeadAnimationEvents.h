#pragma once

#include "common/Event.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"

namespace game::snake::view {

// Sits on the animated head model and turns the head animation's bite event into a
// notification for the head.
class SnakeHeadAnimationEvents : public engine::core::Component {
 public:
  // No editor-set fields.
  static void DescribeFields(engine::assets::FieldList<SnakeHeadAnimationEvents>&) {}

  SnakeHeadAnimationEvents();

  common::Event<> OnBiteCompleted;

  // Called by name ("BiteCompleted") from an event of the head's bite clip.
  void BiteCompleted();
};

}  // namespace game::snake::view
