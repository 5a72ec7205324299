/*
 * Turns each decision of the pilot into either a button click or one pointer step: press, move or
 * release. Whether the finger is down is read from the frame, so no grip state is kept here.
 */
#include "engine/input/PilotedInputSource.h"

#include <utility>

#include "engine/input/InputFrame.h"
#include "engine/ui/Button.h"

namespace engine::input {

PilotedInputSource::PilotedInputSource(std::shared_ptr<IPointerPilot> pilot) : _pilot(std::move(pilot)) {}

void PilotedInputSource::Attach(core::World& world, InputFrame&) { _pilot->Attach(world); }

void PilotedInputSource::Poll(InputFrame& frame) {
  const PointerIntent intent = _pilot->Decide(frame);
  if (intent.click != nullptr) {
    if (frame.PointerHeld()) frame.ReleasePointer(frame.PointerPosition());
    intent.click->Click();
    return;
  }
  Steer(intent, frame);
}

void PilotedInputSource::Steer(const PointerIntent& intent, InputFrame& frame) const {
  if (!intent.hold) {
    if (frame.PointerHeld()) frame.ReleasePointer(frame.PointerPosition());
    return;
  }
  const common::Vec2 centre{frame.ScreenWidth() * 0.5f, frame.ScreenHeight() * 0.6f};
  if (!frame.PointerHeld()) {
    frame.PressPointer(centre);
    return;
  }
  common::Vec2 to = frame.PointerPosition();
  to.x += intent.dragX;
  // On a screen 1080 wide the finger may go from 24 to 1056: at 1050, a drag of 10 lifts it where
  // it is, and the next poll that holds presses afresh.
  if (to.x < kEdgeMargin || to.x > frame.ScreenWidth() - kEdgeMargin) {
    frame.ReleasePointer(frame.PointerPosition());
    return;
  }
  frame.MovePointer(to);
}

}  // namespace engine::input
