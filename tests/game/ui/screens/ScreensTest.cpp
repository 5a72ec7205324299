/*
 * Plays level ends in a booted game scene and checks how the win and lose screens open, wire their
 * button, close and start the next attempt. Tests call EndLevel to bring a screen up, find its
 * button by path under the UI object, then read listener counts, screen names and analytics
 * reports. Where a check comes before Step, the change must already have happened inside the call
 * just made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "game/ui/screens/DevContent.h"

namespace {

using coiltest::GameSceneFixture;
using Names = std::vector<std::string>;

class ResultScreens : public GameSceneFixture {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp and makes GoogleTest skip the test body, so the tests can
    // rely on a booted world.
    ASSERT_TRUE(Boot());
    StartAnalytics();
    Step();
  }

  // The path starts below the UI object. The button must already exist there, because each lookup
  // result is dereferenced directly.
  engine::ui::Button& ButtonAt(const char* path) const {
    return *world->FindObject("UI")->FindChild(path)->GetComponent<engine::ui::Button>();
  }
};

TEST_F(ResultScreens, EachResultScreenWiresItsButtonWhileShownAndUnwiresItWhenHidden) {
  struct Case {
    bool won;
    const char* button;
  };
  for (const Case& c : {Case{false, "LoseScreen/RestartButton"}, Case{true, "VictoryScreen/NextButton"}}) {
    Game().EndLevel(c.won);
    engine::ui::Button& button = ButtonAt(c.button);
    EXPECT_EQ(button.ClickListenerCount(), 1u) << c.button;
    Screens().HideCurrentScreen();
    // Read before Step, so hiding must drop the listener at once and not a frame later.
    EXPECT_EQ(button.ClickListenerCount(), 0u) << c.button;
    Step();
    EXPECT_TRUE(ScreenNames().empty());
  }
}

// Each result screen is built while the level is, and waits switched off: its button takes
// no clicks and has no listener. The level's end then makes nothing: the waiting screen comes
// out as a new one would, last under the UI root, switched on and wired.
TEST_F(ResultScreens, AScreenBuiltAheadWaitsSwitchedOffAndOpensAsANewOneWould) {
  // Winning comes twice, so the third pass needs a victory screen built again after the first pass
  // used one.
  for (const bool won : {true, false, true}) {
    SCOPED_TRACE(won ? "won" : "lost");
    const char* name = won ? "VictoryScreen" : "LoseScreen";
    engine::core::SceneObject* ui = world->FindObject("UI");
    engine::core::SceneObject* waiting = ui->FindChild(name);
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->ActiveSelf());
    engine::ui::Button& button = *waiting->GetComponentInChildren<engine::ui::Button>(true);
    EXPECT_FALSE(button.AcceptsClicks());
    EXPECT_FALSE(ClickButton(won ? "NextButton" : "RestartButton"));
    EXPECT_EQ(button.ClickListenerCount(), 0u);
    EXPECT_TRUE(ScreenNames().empty());

    // Sampled right before EndLevel, so objects built earlier do not count.
    const int made = world->CreationCount();
    Game().EndLevel(won);
    EXPECT_EQ(world->CreationCount(), made) << "no object made at the level's end";
    EXPECT_EQ(&Screens().CurrentScreen()->Object(), waiting);
    EXPECT_EQ(ui->Child(ui->ChildCount() - 1), waiting);
    EXPECT_EQ(ScreenNames(), (Names{name}));
    EXPECT_TRUE(button.AcceptsClicks());
    EXPECT_EQ(button.ClickListenerCount(), 1u);
    // The next attempt builds the shown one again for the level after.
    ASSERT_TRUE(button.Click());
    Step();
    EXPECT_TRUE(ScreenNames().empty());
  }
}

TEST_F(ResultScreens, TheButtonsStartTheNextAttempt) {
  Game().EndLevel(false);
  ASSERT_TRUE(ButtonAt("LoseScreen/RestartButton").Click());
  // No Step since the click: the screen must close and input resume within it.
  EXPECT_TRUE(ScreenNames().empty());
  EXPECT_TRUE(Input().IsActive());
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false), Start(0)}));
}

TEST_F(ResultScreens, TheDevelopersResetButtonReloadsTheLevelWhileSwitchedOn) {
  const auto panelTemplate = store->Load<engine::assets::Template>("Templates/UI/DevPanel");
  ASSERT_NE(panelTemplate, nullptr);
  // Placed under UI before the level ends, so DevPanel precedes LoseScreen in the names expected
  // below.
  engine::core::SceneObject* panel = panelTemplate->Instantiate(*world, world->FindObject("UI"));
  ASSERT_NE(panel, nullptr);
  engine::ui::Button& reset = ButtonAt("DevPanel/ResetButton");

  Game().EndLevel(false);
  ASSERT_TRUE(reset.Click());
  Step();
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  // Reset reports a second Start(0) but leaves the lose screen up, and input stays off.
  EXPECT_EQ(ScreenNames(), (Names{"DevPanel", "LoseScreen"}));
  EXPECT_FALSE(Input().IsActive());
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false), Start(0)}));

  panel->GetComponent<game::ui::screens::DevContent>()->SetEnabled(false);
  EXPECT_EQ(reset.ClickListenerCount(), 0u);
  panel->GetComponent<game::ui::screens::DevContent>()->SetEnabled(true);
  // One listener, not two: enabling again must not stack a duplicate.
  EXPECT_EQ(reset.ClickListenerCount(), 1u);
}

}  // namespace
