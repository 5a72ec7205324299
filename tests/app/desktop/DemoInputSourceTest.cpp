// The demo mode's finger: the pilot plays until the player presses the pointer or a key; then
// the pilot's finger is lifted and the player's input has the game for good.
#include <gtest/gtest.h>

#include <memory>

#include "app/desktop/DemoInputSource.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::input::ScriptedInputSource;

struct Seen {
  bool held;
  float x;
};

TEST(DemoInputSourceTest, ThePilotPlaysUntilThePlayerPressesThenThePlayerHasIt) {
  auto pilot = std::make_shared<ScriptedInputSource>();
  pilot->Press(1, {540, 1000}).Move(2, {600, 1000}).Move(3, {650, 1000}).Move(4, {700, 1000}).Move(6, {800, 1000});
  auto player = std::make_shared<ScriptedInputSource>();
  player->Move(2, {100, 100}).PressKey(4, engine::input::Key::Space).Press(6, {300, 1000}).Move(7, {320, 1000});
  auto demo = std::make_shared<app::desktop::DemoInputSource>(pilot, player);
  engine::core::World world;
  auto& input = world.System<engine::input::InputSystem>();
  input.SetSource(demo);

  const Seen expected[] = {
      {true, 540}, {true, 600}, {true, 650},  // the pilot's finger; the player's mouse only hovers
      {false, 650},                          // a key: the pilot lets go, the key itself is not passed on
      {false, 650},                          // nobody holds now; the pilot's later moves are gone
      {true, 300}, {true, 320},              // the player's own press and drag
  };
  for (const Seen& seen : expected) {
    world.Step();
    EXPECT_EQ(input.Current().PointerHeld(), seen.held) << "frame " << world.Now();
    EXPECT_FLOAT_EQ(input.Current().PointerPosition().x, seen.x) << "frame " << world.Now();
  }
  EXPECT_TRUE(demo->HandedOver());
}

}  // namespace
