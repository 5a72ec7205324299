/*
 * Turns the input system's current frame into timeline events, and keeps one step per captured
 * frame. Capture appends to the recording held in the object; Finish hands out a stamped copy, so
 * capturing may go on afterwards.
 */
#include "app/sim/InputRecorder.h"

#include "engine/core/World.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"

namespace app::sim {

namespace {
nlohmann::json Position(common::Vec2 p) { return nlohmann::json::array({p.x, p.y}); }
}  // namespace

void InputRecorder::AddEvent(const char* action, nlohmann::json value) {
  // The frame number is the count of steps so far, giving entries such as {"frame": 3, "press":
  // [x, y]}.
  _recording.timeline["events"].push_back({{"frame", FramesCaptured()}, {action, std::move(value)}});
}

void InputRecorder::Capture(const engine::core::World& world) {
  // Pushed before any event is added, so the first frame's events carry number 1. A world without
  // an input system still has its step recorded.
  _recording.steps.push_back(world.DeltaTime());
  const auto* system = world.FindSystem<engine::input::InputSystem>();
  if (system == nullptr) return;
  const engine::input::InputFrame& input = system->Current();
  if (!_screenKnown) {
    _recording.timeline["screen"] = {{"width", input.ScreenWidth()}, {"height", input.ScreenHeight()}};
    _screenKnown = true;
  }
  const common::Vec2 position = input.PointerPosition();
  if (input.PointerWentDown()) {
    AddEvent("press", Position(position));
  } else if (input.PointerHeld() && (position.x != _lastPosition.x || position.y != _lastPosition.y)) {
    AddEvent("move", Position(position));
  }
  if (input.PointerWentUp()) AddEvent("release", Position(position));
  _lastPosition = position;
  for (std::size_t k = 0; k < engine::input::kKeyCount; ++k) {
    const auto key = static_cast<engine::input::Key>(k);
    if (input.KeyWentDown(key)) AddEvent("key", std::string(engine::input::KeyName(key)));
  }
}

Recording InputRecorder::Finish(std::int32_t levelIndex, std::string contentFingerprint) const {
  Recording recording = _recording;
  recording.levelIndex = levelIndex;
  recording.contentFingerprint = std::move(contentFingerprint);
  return recording;
}

}  // namespace app::sim
