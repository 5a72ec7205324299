#pragma once

#include <cstdint>
#include <string>

#include "app/sim/Recording.h"
#include "common/Vec2.h"

namespace engine::core {
class World;
}

namespace app::sim {

// Writes down, frame by frame, the input a world's input system delivered (pointer presses,
// moves while held, releases, keys; whatever the source) and the step each frame took, as a
// recording that replays the run exactly. Captured once a frame, after the frame's step.
// Clicks that a scripted timeline makes by button name bypass the pointer and are not seen.
class InputRecorder {
 public:
  void Capture(const engine::core::World& world);

  std::int64_t FramesCaptured() const { return static_cast<std::int64_t>(_recording.steps.size()); }
  // The recording so far, stamped with where it started and what it ran on.
  Recording Finish(std::int32_t levelIndex, std::string contentFingerprint) const;

 private:
  void AddEvent(const char* action, nlohmann::json value);

  Recording _recording;
  common::Vec2 _lastPosition;
  bool _screenKnown = false;
};

}  // namespace app::sim
