#pragma once

namespace game::snake::model {
class SnakeModel;
}
namespace game::snake::view {
class SnakeView;
}

namespace game::level {

// Something that changes a snake's body or head: a gate's trigger, or an enemy's reward
// handed to the snake that swallows it. Init comes before Execute and ExecuteWithDelay.
class IScaleTrigger {
 public:
  virtual ~IScaleTrigger() = default;

  // The snake to act on from now on.
  virtual void Init(snake::model::SnakeModel& model, snake::view::SnakeView& view) = 0;
  // Applies the settings once, now.
  virtual void Execute() = 0;
  // Applies the settings in ten portions over 5 / speed seconds, at most once in the
  // trigger's life; the portions keep coming after the trigger itself is gone.
  virtual void ExecuteWithDelay(float speed) = 0;
};

}  // namespace game::level
