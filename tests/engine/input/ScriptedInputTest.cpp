/*
 * Plays scripts of presses, moves, drags, releases, keys and clicks through a world's input system
 * and checks what the frames then report. A test fills the script, hands it to the input system
 * with Use and steps the world; script frames are counted from that hand-over. StepAndSample uses
 * up one frame per call, so expected values are listed in frame order. Clicks are seen through a
 * listener component and the captured error log instead of the pointer. The last test needs no
 * world, as bad arguments throw while the script is being built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"

namespace {

using common::Vec2;
using engine::core::LogCapture;
using engine::core::World;
using engine::input::InputFrame;
using engine::input::InputSystem;
using engine::input::Key;
using engine::input::ScriptedInputSource;

struct PointerSample {
  bool down;
  bool held;
  bool up;
  float x;
};

class ScriptedInputTest : public ::testing::Test {
 protected:
  // Runs one frame and reads the pointer as the rest of the frame sees it.
  PointerSample StepAndSample() {
    world.Step();
    const InputFrame& in = input().Current();
    return {in.PointerWentDown(), in.PointerHeld(), in.PointerWentUp(), in.PointerPosition().x};
  }
  InputSystem& input() { return world.System<InputSystem>(); }
  // The script is a member of the fixture, not a heap object, so the shared pointer gets a deleter
  // that does nothing; the default one would call delete on it.
  void Use(ScriptedInputSource& s) { input().SetSource(std::shared_ptr<ScriptedInputSource>(&s, [](auto*) {})); }

  World world;
  ScriptedInputSource script;
};

TEST_F(ScriptedInputTest, PointerGoesDownIsHeldAndGoesUpFrameByFrame) {
  script.Press(2, {300, 500}).Move(3, {354, 500}).Drag(4, {454, 500}, 2).Release(6).Press(8, {10, 0}).Release(8, {20, 0});
  Use(script);

  // The drag added for frame 4 starts where the move left the pointer, at 354, and covers 100
  // pixels in two frames: 404, then 454. The release in frame 6 names no position and keeps 454.
  // In frame 8 the release comes last, so its 20 is reported and not the 10 of the press.
  const PointerSample expected[] = {
      {false, false, false, 0},    // 1: nothing yet
      {true, true, false, 300},    // 2: press
      {false, true, false, 354},   // 3: move while held
      {false, true, false, 404},   // 4: drag, half way
      {false, true, false, 454},   // 5: drag lands
      {false, false, true, 454},   // 6: release where the pointer is
      {false, false, false, 454},  // 7: stays up
      {true, false, true, 20},     // 8: a tap inside one frame is a press and a release
      {false, false, false, 20},   // 9
  };
  for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame + 1));
    const PointerSample got = StepAndSample();
    EXPECT_EQ(got.down, expected[frame].down);
    EXPECT_EQ(got.held, expected[frame].held);
    EXPECT_EQ(got.up, expected[frame].up);
    EXPECT_FLOAT_EQ(got.x, expected[frame].x);
  }
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.LastFrame(), 8);
}

TEST_F(ScriptedInputTest, DragsListedOutOfOrderOrOverlappingStepInTheOrderTheyWereAdded) {
  // A drag starts where the events added before it leave the pointer at its frame, and each
  // of its steps applies among that frame's events as if added where the drag was.
  script.Press(1, {0, 0}).Drag(2, {40, 0}, 4).Move(3, {100, 0}).Drag(4, {0, 0}, 2);
  Use(script);
  // The first drag goes 10 pixels a frame: 10, 20, 30, 40 in frames 2 to 5. In frame 3 the move,
  // added later, overrides 20 with 100, yet the drag goes on from its own course. In frame 5 the
  // first drag reaches 40 and the second then lands on 0.
  const float expected[] = {0, 10, 100, 15, 0, 0};  // frame 4: first drag at 30, then the second from 30 to 15
  for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame + 1));
    EXPECT_FLOAT_EQ(StepAndSample().x, expected[frame]);
  }
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(script.LastFrame(), 5);
}

TEST_F(ScriptedInputTest, ADragOfABillionFramesIsOneEventThatPlaysStepByStep) {
  // The drag covers 1e9 pixels in 1e9 frames, one pixel a frame, so frames 2 and 3 read 1 and 2.
  // The event count guards against storing a drag as one entry per frame.
  script.Press(1, {0, 0}).Drag(2, {1e9f, 0}, 1000000000);
  Use(script);
  EXPECT_EQ(script.Events().size(), 2u);
  StepAndSample();
  EXPECT_FLOAT_EQ(StepAndSample().x, 1);
  EXPECT_FLOAT_EQ(StepAndSample().x, 2);
  EXPECT_FALSE(script.Finished());
}

TEST_F(ScriptedInputTest, RepeatedPressOrStrayReleaseDoesNotInventEdges) {
  // The second press moves the held pointer to 2 without a new down edge, and the release in frame
  // 4 finds the pointer already up, so it gives no up edge.
  script.Press(1, {1, 1}).Press(2, {2, 2}).Release(3).Release(4);
  Use(script);
  const PointerSample expected[] = {{true, true, false, 1}, {false, true, false, 2}, {false, false, true, 2}, {false, false, false, 2}};
  for (const PointerSample& e : expected) {
    const PointerSample got = StepAndSample();
    EXPECT_EQ(got.down, e.down);
    EXPECT_EQ(got.held, e.held);
    EXPECT_EQ(got.up, e.up);
  }
}

TEST_F(ScriptedInputTest, KeysGoDownForOneFrameAndTheScreenSizeIsKnownBeforeTheFirstFrame) {
  script.SetScreenSize(720, 1280).PressKey(2, Key::C).PressKey(2, Key::Digit1);
  Use(script);
  // No frame has run yet: setting the source alone has to make the screen size readable.
  EXPECT_FLOAT_EQ(input().Current().ScreenWidth(), 720);
  EXPECT_FLOAT_EQ(input().Current().ScreenHeight(), 1280);

  world.Step();
  EXPECT_FALSE(input().Current().KeyWentDown(Key::C));
  world.Step();
  EXPECT_TRUE(input().Current().KeyWentDown(Key::C));
  EXPECT_TRUE(input().Current().KeyWentDown(Key::Digit1));
  EXPECT_FALSE(input().Current().KeyWentDown(Key::D));
  world.Step();
  EXPECT_FALSE(input().Current().KeyWentDown(Key::C));
}

TEST_F(ScriptedInputTest, FramesCountFromAttachment) {
  // These two steps put the world ahead of the script. If script frames followed the world's
  // count, the press of frame 1 would already be past.
  world.Step();
  world.Step();
  script.Press(1, {5, 5});
  Use(script);
  EXPECT_TRUE(StepAndSample().down);
}

// Counts the clicks of one button, listening only while switched on. Both switch callbacks use the
// button pointer, so the button has to exist whenever they run.
class ClickCounter : public engine::core::Component {
 public:
  explicit ClickCounter(engine::ui::Button& target) : button(&target) {}
  engine::ui::Button* button;
  int clicks = 0;
  void Clicked() { ++clicks; }

 protected:
  void OnSwitchedOn() override { button->AddClickListener<&ClickCounter::Clicked>(this); }
  void OnSwitchedOff() override { button->RemoveClickListener<&ClickCounter::Clicked>(this); }
};

TEST_F(ScriptedInputTest, ClicksReachButtonsByNameOrPathAndBadClicksAreReportedOnce) {
  auto& ui = world.CreateObject("UI");
  auto& screen = world.CreateObject("LoseScreen", &ui);
  auto& restart = world.CreateObject("RestartButton", &screen);
  auto& button = restart.AddComponent<engine::ui::Button>();
  auto& counter = world.CreateObject("Listener").AddComponent<ClickCounter>(button);
  world.CreateObject("Plain", &ui);
  auto& hidden = world.CreateObject("Hidden", &ui);
  hidden.AddComponent<engine::ui::Button>();
  hidden.SetActive(false);

  // Frame 3 holds three clicks that fail for different reasons: no such object, an object without
  // a button, and a button on an inactive object. The press in frame 4 shows that the script plays
  // on after them.
  script.Click(1, "RestartButton")
      .Click(2, "UI/LoseScreen/RestartButton")
      .Click(3, "Missing")
      .Click(3, "Plain")
      .Click(3, "Hidden")
      .Press(4, {1, 1});
  Use(script);
  const LogCapture log;
  for (int i = 0; i < 4; ++i) world.Step();

  // One click came by bare name in frame 1, the other by full path in frame 2.
  EXPECT_EQ(counter.clicks, 2);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Scripted input, frame 3: there is no object \"Missing\" to click");
  EXPECT_EQ(errors[1], "Scripted input, frame 3: the object \"Plain\" has no button to click");
  EXPECT_NE(errors[2].find("the button \"Hidden\" takes no clicks now"), std::string::npos) << errors[2];
  EXPECT_TRUE(input().Current().PointerWentDown());
}

TEST(ScriptedInputBuildTest, FramesBeforeTheFirstAndEmptyDragsAreRejected) {
  ScriptedInputSource script;
  EXPECT_THROW(script.Press(0, {}), std::invalid_argument);
  EXPECT_THROW(script.Drag(1, {}, 0), std::invalid_argument);
  // A rejected call must leave nothing behind in the script.
  EXPECT_TRUE(script.Events().empty());
}

}  // namespace
