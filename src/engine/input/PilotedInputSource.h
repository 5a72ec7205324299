#pragma once

#include <memory>

#include "engine/input/IInputSource.h"
#include "engine/input/IPointerPilot.h"

namespace engine::input {

// A finger driven by a pilot. It presses at the screen's centre, drags by what the pilot asks
// and lifts when told; like a real thumb near the screen's edge, it lifts and presses again at
// the centre rather than drag off the screen (that frame the drag is given up).
class PilotedInputSource : public IInputSource {
 public:
  // How close to a side the finger may drag before it takes a new grip, in pixels.
  static constexpr float kEdgeMargin = 24.0f;

  explicit PilotedInputSource(std::shared_ptr<IPointerPilot> pilot);

  IPointerPilot& Pilot() const { return *_pilot; }

  void Attach(core::World& world, InputFrame& frame) override;
  void Poll(InputFrame& frame) override;

 private:
  void Steer(const PointerIntent& intent, InputFrame& frame) const;

  std::shared_ptr<IPointerPilot> _pilot;
};

}  // namespace engine::input
