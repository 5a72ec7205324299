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
    ASSERT_TRUE(Boot());
    StartAnalytics();
    Step();
  }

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
    EXPECT_EQ(button.ClickListenerCount(), 0u) << c.button;
    Step();
    EXPECT_TRUE(ScreenNames().empty());
  }
}

TEST_F(ResultScreens, TheButtonsStartTheNextAttempt) {
  Game().EndLevel(false);
  ASSERT_TRUE(ButtonAt("LoseScreen/RestartButton").Click());
  EXPECT_TRUE(ScreenNames().empty());
  EXPECT_TRUE(Input().IsActive());
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false), Start(0)}));
}

TEST_F(ResultScreens, TheDevelopersResetButtonReloadsTheLevelWhileSwitchedOn) {
  const auto panelTemplate = store->Load<engine::assets::Template>("Templates/UI/DevPanel");
  ASSERT_NE(panelTemplate, nullptr);
  engine::core::SceneObject* panel = panelTemplate->Instantiate(*world, world->FindObject("UI"));
  ASSERT_NE(panel, nullptr);
  engine::ui::Button& reset = ButtonAt("DevPanel/ResetButton");

  Game().EndLevel(false);
  ASSERT_TRUE(reset.Click());
  Step();
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  EXPECT_EQ(ScreenNames(), (Names{"DevPanel", "LoseScreen"}));
  EXPECT_FALSE(Input().IsActive());
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false), Start(0)}));

  panel->GetComponent<game::ui::screens::DevContent>()->SetEnabled(false);
  EXPECT_EQ(reset.ClickListenerCount(), 0u);
  panel->GetComponent<game::ui::screens::DevContent>()->SetEnabled(true);
  EXPECT_EQ(reset.ClickListenerCount(), 1u);
}

}  // namespace
