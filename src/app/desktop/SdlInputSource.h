#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/Vec2.h"
#include "engine/input/IInputSource.h"
#include "engine/input/Key.h"

union SDL_Event;

namespace app::desktop {

// The window's input for the world: the left mouse button and the first finger on a touch
// screen drive the pointer (in drawable pixels), keyboard keys go to the game. The app hands
// every window event to HandleEvent as it arrives; the world's input stage then applies what
// came in since the last frame, in order. Nothing here allocates.
class SdlInputSource : public engine::input::IInputSource {
 public:
  static constexpr std::size_t kQueueCapacity = 256;

  // Drawable pixels per window point (high-DPI screens), for mouse positions.
  void SetPixelScale(float x, float y);
  // The drawable size, for touch positions (SDL gives those as fractions) and the screen size.
  void SetDrawableSize(int width, int height);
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
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  int _width = 0;
  int _height = 0;
  bool _sizeChanged = false;
  bool _pointerDown = false;
  bool _mouseHolds = false;
  bool _fingerHolds = false;
  std::int64_t _finger = 0;
  common::Vec2 _lastPosition;
};

}  // namespace app::desktop
