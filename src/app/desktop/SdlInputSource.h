#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/Vec2.h"
#include "engine/input/IInputSource.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace app::desktop {

// The window's input for the world: the left mouse button and the first finger on a touch
// screen drive the pointer, keyboard keys go to the game. The app hands every window event to
// HandleEvent as it arrives; the world's input stage then applies what came in since the last
// frame, in order. Nothing here allocates.
//
// The world sees the window as a screen kScreenWidth pixels wide, as tall as the window's
// shape makes it, whatever its real size or pixel density: the steering reads the screen
// width once at start-up, so a drag across half the window steers the same on any display and
// after any resize.
class SdlInputSource : public engine::input::IInputSource {
 public:
  static constexpr std::size_t kQueueCapacity = 256;
  static constexpr float kScreenWidth = engine::input::InputFrame::kDefaultScreenWidth;

  // The window's size in screen points (the unit of SDL's mouse positions).
  void SetWindowSize(int widthPoints, int heightPoints);
  void HandleEvent(const SDL_Event& event);

  void Attach(engine::core::World& world, engine::input::InputFrame& frame) override;
  void Poll(engine::input::InputFrame& frame) override;

  bool PointerDown() const { return _pointerDown; }

 private:
  enum class Kind : std::uint8_t { Press, Move, Release, Key };
  struct Pending {
    Kind kind = Kind::Move;
    common::Vec2 position;
    engine::input::Key key = engine::input::Key::None;
  };
  void Push(const Pending& pending);
  void PointerPressed(common::Vec2 position);
  void PointerMoved(common::Vec2 position);
  void PointerReleased(common::Vec2 position);
  common::Vec2 FromWindowPoints(int x, int y) const;
  common::Vec2 FromTouch(float x, float y) const;

  std::array<Pending, kQueueCapacity> _queue{};
  std::size_t _count = 0;
  float _scale = 1.0f;  // screen pixels per window point
  float _screenHeight = engine::input::InputFrame::kDefaultScreenHeight;
  bool _sizeChanged = false;
  bool _pointerDown = false;
  bool _mouseHolds = false;
  bool _fingerHolds = false;
  std::int64_t _finger = 0;
  common::Vec2 _lastPosition;
};

}  // namespace app::desktop
