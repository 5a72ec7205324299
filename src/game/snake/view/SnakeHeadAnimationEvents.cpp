/*
 * Exposes BiteCompleted by name at construction, so that calling it raises OnBiteCompleted for its
 * subscribers.
 */
#include "game/snake/view/SnakeHeadAnimationEvents.h"

namespace game::snake::view {

SnakeHeadAnimationEvents::SnakeHeadAnimationEvents() { ExposeMethod("BiteCompleted", [this] { BiteCompleted(); }); }

void SnakeHeadAnimationEvents::BiteCompleted() { OnBiteCompleted.Raise(); }

}  // namespace game::snake::view
