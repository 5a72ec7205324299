/*
 * Checks buttons at three levels: clicks made directly in code, fields read from JSON, and pointer
 * input turned into clicks. Direct clicks go through a recorder that notes the order of its calls.
 * Pointer tests feed a scripted input source with presses and releases given by frame number and
 * pixel, then step the world so the pointer system can match them to a button. The source has to
 * be set before the first step, because the scripts begin at frame 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/Reflection.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonPointerSystem.h"

namespace {

using common::Vec2;
using engine::ui::AnchoredRect;
using engine::ui::Button;

// Methods to use as listeners. They write through a pointer to a list owned elsewhere, which has
// to outlive the recorder's use.
struct Recorder {
  std::vector<std::string>* calls;
  void First() { calls->push_back("first"); }
  void Second() { calls->push_back("second"); }
  void Throws() { throw std::runtime_error("screen is gone"); }
};

// The members depend on this order: the object is made in the world, the button on the object, and
// the recorder takes the address of the list.
class ButtonTest : public ::testing::Test {
 protected:
  engine::core::World world;
  engine::core::SceneObject& object = world.CreateObject("NextButton");
  Button& button = object.AddComponent<Button>();
  std::vector<std::string> calls;
  Recorder recorder{&calls};
};

TEST_F(ButtonTest, ClickCallsListenersInOrderUntilTheyAreRemoved) {
  button.AddClickListener<&Recorder::First>(&recorder);
  button.AddClickListener<&Recorder::Second>(&recorder);
  EXPECT_TRUE(button.Click());
  // A listener is identified by method and object together. Removing First leaves Second in place,
  // and removing it again finds nothing and returns false.
  EXPECT_TRUE(button.RemoveClickListener<&Recorder::First>(&recorder));
  EXPECT_FALSE(button.RemoveClickListener<&Recorder::First>(&recorder));
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
  EXPECT_EQ(button.ClickListenerCount(), 1u);
}

// One switch at a time is turned off and back on before the next, so each refusal has a single
// cause. The last click shows that none of them left the button blocked.
TEST_F(ButtonTest, SwitchedOffOrNonInteractableButtonIgnoresClicks) {
  button.AddClickListener<&Recorder::First>(&recorder);
  object.SetActive(false);
  EXPECT_FALSE(button.Click());
  object.SetActive(true);
  button.SetEnabled(false);
  EXPECT_FALSE(button.Click());
  button.SetEnabled(true);
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ButtonTest, ThrowingListenerIsLoggedAndTheClickReturns) {
  button.AddClickListener<&Recorder::Throws>(&recorder);
  // Made before the click, so that it is there to receive the error. The click still counts as
  // handled, and the log names both the exception's text and the object.
  const engine::core::LogCapture log;
  EXPECT_TRUE(button.Click());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("screen is gone"), std::string::npos);
  EXPECT_NE(log.Errors()[0].find("NextButton"), std::string::npos);
}

TEST(ButtonFieldsTest, TemplatesSetPlacementLabelAndInteractability) {
  engine::assets::TypeRegistry registry;
  engine::assets::RegisterEngineTypes(registry);
  const auto* type = registry.FindComponent("Button");
  ASSERT_NE(type, nullptr);
  const auto button = type->CreateDetached();

  engine::assets::ReadContext context(registry, nullptr, "Templates/Screens/VictoryScreen.json", "/components/0/fields");
  engine::assets::ReadFieldsFrom(type->Fields(), type->FieldOwner(*button), nlohmann::json::parse(R"({
    "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "offset": [0, -100], "size": [400, 120]},
    "label": "Next", "interactable": false
  })"), context, "Button");
  // The message after the check is built only when it fails. That matters here, since an empty
  // list has no first error to show.
  ASSERT_TRUE(context.Errors().empty()) << context.Errors()[0].Message();
  const auto& read = static_cast<const Button&>(*button);
  EXPECT_EQ(read.label, "Next");
  EXPECT_FALSE(read.interactable);
  EXPECT_EQ(read.rect.anchor, Vec2(0.5f, 1));
  EXPECT_EQ(read.rect.size, Vec2(400, 120));

  // Uses the same context again. It held no errors before, so the single one found now comes from
  // this read, and its path joins the context's prefix to the nested field.
  engine::assets::ReadFieldsFrom(type->Fields(), type->FieldOwner(*button),
                                 nlohmann::json::parse(R"({"rect": {"width": 3}})"), context, "Button");
  ASSERT_EQ(context.Errors().size(), 1u);
  EXPECT_NE(context.Errors()[0].Message().find("/components/0/fields/rect/width"), std::string::npos)
      << context.Errors()[0].Message();
}

// The top-left corner is anchor x canvas + offset - pivot x size, with y growing downward. For the
// last case that is 540 + 0 - 200 = 340 and 1920 - 100 - 120 = 1700. Adding the size gives the
// other corner.
TEST(AnchoredRectTest, ResolvesAnchorPivotAndOffsetOnTheCanvas) {
  struct Case {
    AnchoredRect rect;
    Vec2 min;
    Vec2 max;
  };
  const Case cases[] = {
      {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}}, {440, 920}, {640, 1000}},   // centred
      {{{0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20}, {110, 70}},                 // top-left corner
      {{{0.5f, 1}, {0.5f, 1}, {0, -100}, {400, 120}}, {340, 1700}, {740, 1820}},    // above the bottom edge
  };
  for (const Case& c : cases) {
    const auto resolved = c.rect.Resolve({1080, 1920});
    EXPECT_EQ(resolved.min, c.min);
    EXPECT_EQ(resolved.max, c.max);
    EXPECT_TRUE(resolved.Contains((c.min + c.max) / 2));
    // One unit beyond the right edge. The edge itself is not tested.
    EXPECT_FALSE(resolved.Contains(c.max + Vec2{1, 0}));
  }
}

// A 540 x 960 screen shows the 1080-unit-wide canvas at half scale: the centred default
// button (200 x 80 units) covers pixels 220..320 by 460..500.
TEST(ButtonPointerTest, PressAndReleaseOverTheSameButtonClickIt) {
  struct Case {
    const char* name;
    Vec2 press;
    Vec2 release;
    bool sameFrame;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", {230, 470}, {310, 490}, false, 1},
      {"a tap within one frame", {270, 480}, {270, 480}, true, 1},
      {"dragged off before release", {270, 480}, {400, 480}, false, 0},
      {"pressed outside, released inside", {100, 100}, {270, 480}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::core::World world;
    // The result is not needed. The call makes the world have the system that turns pointer input
    // into clicks.
    world.System<engine::ui::ButtonPointerSystem>();
    auto& button = world.CreateObject("Button").AddComponent<Button>();
    int clicks = 0;
    button.AddClickListener(Button::ClickListener::FromCallable([&] { ++clicks; }));
    auto script = std::make_shared<engine::input::ScriptedInputSource>();
    // Pixels count double in canvas units here. The press at (230, 470) is (460, 940), inside
    // 440..640 by 920..1000, while the release at x = 400 is 800 and outside.
    script->SetScreenSize(540, 960).Press(1, c.press).Release(c.sameFrame ? 1 : 3, c.release);
    world.System<engine::input::InputSystem>().SetSource(script);
    // Four frames are enough to pass the latest release, on frame 3.
    for (int i = 0; i < 4; ++i) world.Step();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(ButtonPointerTest, TopmostButtonThatTakesClicksGetsIt) {
  engine::core::World world;
  world.System<engine::ui::ButtonPointerSystem>();
  std::vector<std::string> clicked;
  // The three buttons share the default place, so the one made later lies over those before it.
  // Disabled is on top but takes no clicks, which leaves Above.
  for (const char* name : {"Below", "Above", "Disabled"}) {
    auto& button = world.CreateObject(name).AddComponent<Button>();
    // The name is captured by value because the loop variable changes with each round, while the
    // list is captured by reference so that the clicks reach it.
    button.AddClickListener(Button::ClickListener::FromCallable([&clicked, name] { clicked.push_back(name); }));
  }
  world.FindObject("Disabled")->GetComponent<Button>()->interactable = false;
  auto script = std::make_shared<engine::input::ScriptedInputSource>();
  script->SetScreenSize(1080, 1920).Press(1, {540, 960}).Release(2, {540, 960});
  world.System<engine::input::InputSystem>().SetSource(script);
  world.Step();
  world.Step();
  EXPECT_EQ(clicked, std::vector<std::string>{"Above"});
}

}  // namespace
