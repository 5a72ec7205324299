/*
 * Feeds hand-made SDL events to an SdlInputSource and checks what the game then reads from its
 * InputFrame. Events go in through HandleEvent and become visible once NextFrame has begun a frame
 * and polled the source. Positions are expected on a screen that is 1080 wide whatever the
 * window's size, with the height following the window's shape. The last test checks the key table
 * on its own, without a source.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/SdlInputSource.h"
#include "app/desktop/SdlKeyMap.h"
#include "engine/core/World.h"
#include "engine/input/InputFrame.h"

namespace {

using app::desktop::SdlInputSource;
using engine::input::InputFrame;
using engine::input::Key;

// The event is zeroed first, so fields a test does not set have a known value. The parameter which
// names the mouse: SDL puts SDL_TOUCH_MOUSEID there for mouse events it makes from touches.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A repeat other than 0 marks an event that the system sends while a key is held down.
SDL_Event KeyDown(SDL_Keycode code, int repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  SdlInputSourceTest() {
    source.SetWindowSize(540, 405);  // the game sees a screen 1080 wide: 2 pixels per point
    source.Attach(world, frame);
  }
  // Tests hand over their events first, then call this, then read the frame. Presses and releases
  // show for one frame only, so they must be checked before the next call.
  void NextFrame() {
    frame.BeginFrame();
    source.Poll(frame);
  }
  engine::core::World world;
  SdlInputSource source;
  InputFrame frame;
};

TEST_F(SdlInputSourceTest, TheLeftButtonDrivesThePointerOnAScreenOfFixedWidth) {
  EXPECT_EQ(frame.ScreenWidth(), 1080.0f);
  EXPECT_EQ(frame.ScreenHeight(), 810.0f);
  // Nothing is held yet, so a pointer reported after this could only come from the right button.
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  NextFrame();
  EXPECT_FALSE(frame.PointerHeld()) << "other buttons do not steer";

  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  NextFrame();
  EXPECT_TRUE(frame.PointerWentDown());
  EXPECT_EQ(frame.PointerPosition(), (common::Vec2{200, 100}));

  source.HandleEvent(MouseMotion(150, 50));
  // Two moves within one frame: the later one wins, and (160, 60) doubles to (320, 120).
  source.HandleEvent(MouseMotion(160, 60));
  NextFrame();
  EXPECT_TRUE(frame.PointerHeld());
  EXPECT_FALSE(frame.PointerWentDown());
  EXPECT_EQ(frame.PointerPosition(), (common::Vec2{320, 120}));

  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 60));
  NextFrame();
  EXPECT_TRUE(frame.PointerWentUp());
  EXPECT_FALSE(frame.PointerHeld());
}

TEST_F(SdlInputSourceTest, OnlyTheFirstFingerSteersAndTouchCopiesOfTheMouseAreIgnored) {
  source.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // SDL's mouse copy of the touch. If it were obeyed, the pointer would jump to (2, 2) instead of
  // staying at the finger's (540, 405).
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID));
  source.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  NextFrame();
  EXPECT_TRUE(frame.PointerWentDown());
  EXPECT_EQ(frame.PointerPosition(), (common::Vec2{540, 405}));

  source.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
  // Finger 7 is still the one that steers: 0.25 * 1080 is 270 and 0.5 * 810 is 405. The moves of
  // finger 8 around it must leave no trace.
  source.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  source.HandleEvent(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
  NextFrame();
  EXPECT_TRUE(frame.PointerHeld()) << "the second finger lifting does not release";
  EXPECT_EQ(frame.PointerPosition(), (common::Vec2{270, 405}));

  source.HandleEvent(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  NextFrame();
  EXPECT_TRUE(frame.PointerWentUp());
}

TEST_F(SdlInputSourceTest, LosingFocusWhileHeldReleasesThePointer) {
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
  NextFrame();
  // No button-up event is sent here, so the loss of focus alone has to end the press, both in the
  // frame and in the source's own state.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  source.HandleEvent(focus);
  NextFrame();
  EXPECT_TRUE(frame.PointerWentUp());
  EXPECT_FALSE(source.PointerDown());
}

TEST_F(SdlInputSourceTest, KeysReachTheFrameOnceWithoutRepeats) {
  source.HandleEvent(KeyDown(SDLK_c));
  source.HandleEvent(KeyDown(SDLK_c, 1));
  // A key without a counterpart in Key, which maps to Key::None; it must not disturb the press of
  // C in the same frame.
  source.HandleEvent(KeyDown(SDLK_PRINTSCREEN));
  NextFrame();
  EXPECT_TRUE(frame.KeyWentDown(Key::C));
  NextFrame();
  EXPECT_FALSE(frame.KeyWentDown(Key::C)) << "a held key's repeats are not new presses";
}

TEST_F(SdlInputSourceTest, AResizeKeepsTheWidthAndChangesTheShape) {
  // The scale becomes 1080 / 300 = 3.6, so the height is 600 * 3.6 = 2160 and the click at (150,
  // 600) lands at (540, 2160), on the bottom edge.
  source.SetWindowSize(300, 600);
  source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 600));
  NextFrame();
  EXPECT_EQ(frame.ScreenWidth(), 1080.0f) << "steering read the width once; it must not change under it";
  EXPECT_EQ(frame.ScreenHeight(), 2160.0f);
  EXPECT_EQ(frame.PointerPosition(), (common::Vec2{540, 2160}));
}

TEST(SdlKeyMapTest, KeysMapByWhatIsPrintedOnThem) {
  // Takes both ends of the letter, digit and function key ranges, where an off-by-one would show,
  // a keypad digit that shares its Key with the main row, and a key that has none.
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_a, Key::A},         {SDLK_z, Key::Z},        {SDLK_0, Key::Digit0}, {SDLK_9, Key::Digit9},
      {SDLK_KP_5, Key::Digit5}, {SDLK_F1, Key::F1},      {SDLK_F12, Key::F12},  {SDLK_ESCAPE, Key::Escape},
      {SDLK_RETURN, Key::Enter}, {SDLK_SPACE, Key::Space}, {SDLK_LEFT, Key::Left}, {SDLK_PRINTSCREEN, Key::None},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(app::desktop::SdlKeyMap::FromSdl(code), key) << code;
}

}  // namespace
