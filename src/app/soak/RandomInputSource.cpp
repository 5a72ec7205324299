#include "app/soak/RandomInputSource.h"

#include <algorithm>

#include "common/Vec2.h"
#include "engine/core/World.h"
#include "engine/input/InputFrame.h"
#include "engine/ui/Button.h"

namespace app::soak {

namespace {
constexpr int kButtonLookInterval = 30;  // frames between looks for a result screen's button
constexpr const char* kResultButtons[] = {"NextButton", "RestartButton"};
}  // namespace

RandomInputSource::RandomInputSource(std::uint64_t seed) : _random(seed) {}

void RandomInputSource::Attach(engine::core::World& world, engine::input::InputFrame&) {
  _world = &world;
  _frame = 0;
}

void RandomInputSource::Poll(engine::input::InputFrame& frame) {
  ++_frame;
  if (_frame % kButtonLookInterval == 0) PressAResultButton();
  if (!frame.PointerHeld()) {
    // Mostly holding on, as a player does; now and then a pause.
    if (Chance(0.2))
      frame.PressPointer({Between(0.0f, frame.ScreenWidth()), Between(0.0f, frame.ScreenHeight())});
    return;
  }
  if (Chance(0.005)) {
    frame.ReleasePointer(frame.PointerPosition());
    return;
  }
  MovePointer(frame);
}

void RandomInputSource::MovePointer(engine::input::InputFrame& frame) {
  const common::Vec2 at = frame.PointerPosition();
  // Small steady drags with the odd big swipe, kept on the screen.
  const float reach = Chance(0.02) ? frame.ScreenWidth() * 0.5f : 12.0f;
  const common::Vec2 to{std::clamp(at.x + Between(-reach, reach), 0.0f, frame.ScreenWidth()),
                        std::clamp(at.y + Between(-reach, reach) * 0.3f, 0.0f, frame.ScreenHeight())};
  frame.MovePointer(to);
}

void RandomInputSource::PressAResultButton() const {
  for (const char* name : kResultButtons) {
    engine::core::SceneObject* object = _world->FindObject(name);
    if (object == nullptr) continue;
    if (auto* button = object->GetComponent<engine::ui::Button>(); button != nullptr && button->AcceptsClicks()) {
      button->Click();
      return;
    }
  }
}

}  // namespace app::soak
