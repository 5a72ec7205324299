// The piloted finger makes the same presses, drags and releases as a real one: it presses at
// the centre, drags as asked, lifts when told and takes a new grip instead of leaving the
// screen; a tap reaches the button with the finger up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PilotedInputSource.h"
#include "engine/ui/Button.h"

namespace {

using engine::input::InputFrame;
using engine::input::PointerIntent;

// Plays back a list of intents, one a frame.
class ListPilot : public engine::input::IPointerPilot {
 public:
  explicit ListPilot(std::vector<PointerIntent> intents) : _intents(std::move(intents)) {}
  void Attach(engine::core::World&) override { attached = true; }
  PointerIntent Decide(const InputFrame&) override { return _next < _intents.size() ? _intents[_next++] : PointerIntent{}; }
  bool attached = false;

 private:
  std::vector<PointerIntent> _intents;
  std::size_t _next = 0;
};

struct Seen {
  bool down, held, up;
  float x;
};

TEST(PilotedInputTest, PressesDragsLiftsAndTakesANewGripBeforeTheEdge) {
  engine::core::World world;
  const PointerIntent hold{true, 0.0f, nullptr};
  const PointerIntent right{true, 300.0f, nullptr};
  const PointerIntent left{true, -200.0f, nullptr};
  auto pilot = std::make_shared<ListPilot>(std::vector<PointerIntent>{
      hold, right, right, right, hold, left, PointerIntent{}});
  auto& input = world.System<engine::input::InputSystem>();
  input.SetSource(std::make_shared<engine::input::PilotedInputSource>(pilot));
  EXPECT_TRUE(pilot->attached);

  const float centre = InputFrame::kDefaultScreenWidth * 0.5f;
  const std::vector<Seen> expected{
      {true, true, false, centre},           // pressed at the centre
      {false, true, false, centre + 300.0f},  // dragged
      {false, false, true, centre + 300.0f},  // 1140 would leave the screen: lifted instead
      {true, true, false, centre},           // and pressed again at the centre
      {false, true, false, centre},          // held still
      {false, true, false, centre - 200.0f},
      {false, false, true, centre - 200.0f},  // lifted when told
  };
  for (std::size_t frame = 0; frame < expected.size(); ++frame) {
    world.Step();
    const InputFrame& in = input.Current();
    EXPECT_EQ(in.PointerWentDown(), expected[frame].down) << "frame " << frame;
    EXPECT_EQ(in.PointerHeld(), expected[frame].held) << "frame " << frame;
    EXPECT_EQ(in.PointerWentUp(), expected[frame].up) << "frame " << frame;
    EXPECT_FLOAT_EQ(in.PointerPosition().x, expected[frame].x) << "frame " << frame;
  }
}

TEST(PilotedInputTest, ATapLiftsTheFingerAndClicksTheButton) {
  engine::core::World world;
  auto& button = world.CreateObject("NextButton").AddComponent<engine::ui::Button>();
  int clicks = 0;
  button.AddClickListener(engine::ui::Button::ClickListener::FromCallable([&clicks] { ++clicks; }));
  auto pilot = std::make_shared<ListPilot>(
      std::vector<PointerIntent>{PointerIntent{true, 0.0f, nullptr}, PointerIntent{false, 0.0f, &button}});
  auto& input = world.System<engine::input::InputSystem>();
  input.SetSource(std::make_shared<engine::input::PilotedInputSource>(pilot));
  world.Step();
  world.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(input.Current().PointerWentUp());
}

}  // namespace
