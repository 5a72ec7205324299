#include "engine/ui/ButtonPointerSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiCanvas.h"

namespace engine::ui {

// Asking for the input system first makes it exist before this one, so it runs first.
// Room for the buttons of a few screens: the first pointer edge of a level, with result
// screens waiting switched off, then allocates nothing.
constexpr std::size_t kButtonRoom = 16;

ButtonPointerSystem::ButtonPointerSystem(core::World& world)
    : _world(world), _input(world.System<input::InputSystem>()) {
  _scratch.reserve(kButtonRoom);
}

void ButtonPointerSystem::RunStage(core::FrameStage) {
  const input::InputFrame& in = _input.Current();
  if (in.PointerWentDown()) _pressed = ButtonAt(in.PointerPosition());
  if (!in.PointerWentUp()) return;
  Button* released = ButtonAt(in.PointerPosition());
  Button* pressed = _pressed.Get();
  _pressed = nullptr;
  if (released != nullptr && released == pressed) released->Click();
}

Button* ButtonPointerSystem::ButtonAt(common::Vec2 pixels) {
  const input::InputFrame& in = _input.Current();
  const common::Vec2 canvas = UiCanvas::Size(in.ScreenWidth(), in.ScreenHeight());
  const common::Vec2 point = UiCanvas::PixelsToUnits(pixels, in.ScreenWidth(), in.ScreenHeight());
  _scratch.clear();
  _world.FindComponents(_scratch);
  for (auto it = _scratch.rbegin(); it != _scratch.rend(); ++it)
    if ((*it)->AcceptsClicks() && (*it)->rect.Resolve(canvas).Contains(point)) return *it;
  return nullptr;
}

}  // namespace engine::ui
