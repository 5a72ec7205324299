/*
 * Turns SDL mouse, touch and key events into pointer and key calls on the world's input frame.
 * HandleEvent filters events, converts positions to the virtual screen and queues them; Poll later
 * replays the queue and empties it. The mouse and the finger share one pointer, and the two hold
 * flags make sure that only the one that pressed can release it.
 */
#include "app/desktop/SdlInputSource.h"

#include <SDL.h>

#include "app/desktop/SdlKeyMap.h"

namespace app::desktop {

// A window twice as tall as it is wide gives a screen height of twice kScreenWidth. Empty sizes
// are ignored, which avoids a division by zero and keeps the last usable scale.
void SdlInputSource::SetWindowSize(int widthPoints, int heightPoints) {
  if (widthPoints <= 0 || heightPoints <= 0) return;
  const float scale = kScreenWidth / static_cast<float>(widthPoints);
  const float screenHeight = static_cast<float>(heightPoints) * scale;
  if (scale == _scale && screenHeight == _screenHeight) return;
  _scale = scale;
  _screenHeight = screenHeight;
  _sizeChanged = true;
}

common::Vec2 SdlInputSource::FromWindowPoints(int x, int y) const {
  return {static_cast<float>(x) * _scale, static_cast<float>(y) * _scale};
}

common::Vec2 SdlInputSource::FromTouch(float x, float y) const { return {x * kScreenWidth, y * _screenHeight}; }

void SdlInputSource::Push(const Pending& pending) {
  if (_count < kQueueCapacity) {
    _queue[_count++] = pending;
    return;
  }
  // A flood of motion within one frame: keep the latest position rather than the oldest.
  if (pending.kind == Kind::Move && _queue[_count - 1].kind == Kind::Move) _queue[_count - 1] = pending;
}

void SdlInputSource::PointerPressed(common::Vec2 position) {
  _pointerDown = true;
  _lastPosition = position;
  Push({Kind::Press, position, engine::input::Key::None});
}

void SdlInputSource::PointerMoved(common::Vec2 position) {
  _lastPosition = position;
  Push({Kind::Move, position, engine::input::Key::None});
}

void SdlInputSource::PointerReleased(common::Vec2 position) {
  _pointerDown = false;
  _lastPosition = position;
  Push({Kind::Release, position, engine::input::Key::None});
}

void SdlInputSource::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events; SDL's mouse copies of them would press twice.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || _fingerHolds) return;
      _mouseHolds = true;
      PointerPressed(FromWindowPoints(event.button.x, event.button.y));
      return;
    case SDL_MOUSEMOTION:
      // Motion counts without a button held too, so the pointer follows a hovering mouse unless a
      // finger has it.
      if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerHolds) return;
      PointerMoved(FromWindowPoints(event.motion.x, event.motion.y));
      return;
    case SDL_MOUSEBUTTONUP:
      // Only a press that was accepted can be released: letting go of a button that was ignored
      // during a touch does not end the finger's drag.
      if (event.button.button != SDL_BUTTON_LEFT || !_mouseHolds) return;
      _mouseHolds = false;
      PointerReleased(FromWindowPoints(event.button.x, event.button.y));
      return;
    case SDL_FINGERDOWN:
      if (_fingerHolds || _mouseHolds) return;  // only the first finger steers
      _fingerHolds = true;
      _finger = event.tfinger.fingerId;
      PointerPressed(FromTouch(event.tfinger.x, event.tfinger.y));
      return;
    case SDL_FINGERMOTION:
      if (_fingerHolds && event.tfinger.fingerId == _finger) PointerMoved(FromTouch(event.tfinger.x, event.tfinger.y));
      return;
    case SDL_FINGERUP:
      // Lifting a second finger leaves the drag of the first one running.
      if (!_fingerHolds || event.tfinger.fingerId != _finger) return;
      _fingerHolds = false;
      PointerReleased(FromTouch(event.tfinger.x, event.tfinger.y));
      return;
    case SDL_KEYDOWN:
      // SDL repeats key-down events while a key is held; only the first becomes a press.
      if (event.key.repeat != 0) return;
      if (const engine::input::Key key = SdlKeyMap::FromSdl(event.key.keysym.sym); key != engine::input::Key::None)
        Push({Kind::Key, _lastPosition, key});
      return;
    case SDL_WINDOWEVENT:
      // A release outside a window that lost focus never arrives; do not keep running.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (_mouseHolds || _fingerHolds)) {
        // With both flags cleared, a button-up or finger-up that still arrives later is ignored,
        // so the press is released just once.
        _mouseHolds = false;
        _fingerHolds = false;
        PointerReleased(_lastPosition);
      }
      return;
    default:
      return;
  }
}

// Hands over the size directly and clears the flag, so the next Poll does not send the same size
// again.
void SdlInputSource::Attach(engine::core::World&, engine::input::InputFrame& frame) {
  frame.SetScreenSize(kScreenWidth, _screenHeight);
  _sizeChanged = false;
}

void SdlInputSource::Poll(engine::input::InputFrame& frame) {
  // The new size goes in ahead of the queued events, so the frame already has it when they are
  // applied.
  if (_sizeChanged) {
    frame.SetScreenSize(kScreenWidth, _screenHeight);
    _sizeChanged = false;
  }
  // Replayed in order of arrival, so a quick tap reaches the frame as a press followed by a
  // release even when both came since the last Poll.
  for (std::size_t i = 0; i < _count; ++i) {
    const Pending& pending = _queue[i];
    switch (pending.kind) {
      case Kind::Press: frame.PressPointer(pending.position); break;
      case Kind::Move: frame.MovePointer(pending.position); break;
      case Kind::Release: frame.ReleasePointer(pending.position); break;
      case Kind::Key: frame.PressKey(pending.key); break;
    }
  }
  // Only the first _count entries are valid, so resetting the count is enough to empty the queue.
  _count = 0;
}

}  // namespace app::desktop
