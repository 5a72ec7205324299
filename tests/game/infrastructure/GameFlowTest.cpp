/*
 * Plays the game flow from boot through level ends, screen buttons and restarts, and compares the
 * levels and screens in the scene, the stored index and the ordered list of analytics reports.
 * Content and settings files are written before the boot, because the game reads them from there
 * on. A win moves and stores the index when the level ends, while the level itself is replaced
 * later, when the next one starts. The later tests start from unusual settings files and check
 * that the game still plays and keeps entries it does not use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "common/NullReferenceError.h"
#include "common/Vec3.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/VictoryScreen.h"

namespace {

using coiltest::GameSceneFixture;
using Names = std::vector<std::string>;

class GameFlow : public GameSceneFixture {
 protected:
  // Boots, lets the analytics stand-in start the game and forgets nothing of it.
  void StartPlaying() {
    // The order matters: the game is booted, analytics then starts it, and one frame later the
    // level start is the single report. That is why the report lists in the tests begin with a
    // Start.
    ASSERT_TRUE(Boot());
    StartAnalytics();
    Step();
    ASSERT_EQ(Reports().size(), 1u);
  }
};

TEST_F(GameFlow, AWinAdvancesAndStoresTheIndexAndTheNextButtonPlaysTheNextLevel) {
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  // -1 shows that nothing is stored yet: playing level 0 does not write the index, the first win
  // does.
  EXPECT_EQ(StoredLevelIndex(), -1);

  Game().EndLevel(true);
  EXPECT_FALSE(Input().IsActive());
  EXPECT_EQ(ScreenNames(), (Names{"VictoryScreen"}));
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));  // the level stays under the screen
  // The index moves at the win, before the button is clicked, so leaving the game on the victory
  // screen keeps the progress.
  EXPECT_EQ(Levels().CurrentLevelIndex(), 1);
  EXPECT_EQ(StoredLevelIndex(), 1);

  ASSERT_TRUE(ClickButton("NextButton"));
  Step();
  EXPECT_EQ(LevelNames(), (Names{"LevelB"}));
  EXPECT_TRUE(ScreenNames().empty());
  EXPECT_TRUE(Input().IsActive());
  // The completed report carries 0, the level just played, although the index is already 1 once
  // EndLevel returns.
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, true), Start(1)}));
}

TEST_F(GameFlow, ALossKeepsTheIndexAndRestartReplaysTheSameLevel) {
  StoreLevelIndex(1);
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"LevelB"}));

  Game().EndLevel(false);
  EXPECT_EQ(ScreenNames(), (Names{"LoseScreen"}));
  EXPECT_FALSE(Input().IsActive());
  ASSERT_TRUE(ClickButton("RestartButton"));
  Step();
  EXPECT_EQ(LevelNames(), (Names{"LevelB"}));
  // A loss leaves the stored index alone, and the restart is reported as a new start of level 1.
  EXPECT_EQ(StoredLevelIndex(), 1);
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(1), Completed(1, false), Start(1)}));
}

TEST_F(GameFlow, AResetUnderTheLoseScreenLoadsAFreshLevelAndLeavesScreenAndInputAlone) {
  StartPlaying();
  // Both the old and the new level are called LevelA, so only a handle can show that the old
  // object has gone.
  engine::core::Handle<engine::core::SceneObject> first(world->FindObject("GameRoot")->FindChild("LevelA"));
  Game().EndLevel(false);
  Game().ResetLevel();
  Step();
  EXPECT_FALSE(first.IsAlive());
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  EXPECT_EQ(ScreenNames(), (Names{"LoseScreen"}));
  EXPECT_FALSE(Input().IsActive());
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false), Start(0)}));
}

TEST_F(GameFlow, PastTheBaseLevelsTheLoopLevelsRepeat) {
  // The loop level is chosen by index modulo one, so indices 2 and 3 both give LevelC.
  StoreLevelIndex(2);  // two base levels, one loop level
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"LevelC"}));
  Game().EndLevel(true);
  ASSERT_TRUE(ClickButton("NextButton"));
  EXPECT_EQ(LevelNames(), (Names{"LevelC"}));
  // The level repeats but the report carries the raw index 3.
  EXPECT_EQ(Reports().back(), Start(3));
}

TEST_F(GameFlow, DebugModeAlwaysPlaysTheDebugLevelAndNeverMovesTheIndex) {
  WriteContent("Configs/GameConfig.json",
               R"({"BaseLevels": ["Levels/LevelA"], "LoopLevels": [], "isDebugMode": true,
                   "DebugLevel": "Levels/DebugLevel", "_snakeConfig": {}, "_movementConfig": {}})");
  // Index 4 has no level in this configuration, with one base level and no loops, so playing at
  // all shows that debug mode ignores the lists. The reports still carry the stored 4.
  StoreLevelIndex(4);
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"DebugLevel"}));

  Game().EndLevel(true);
  EXPECT_EQ(ScreenNames(), (Names{"VictoryScreen"}));
  ASSERT_TRUE(ClickButton("NextButton"));
  Step();
  EXPECT_EQ(LevelNames(), (Names{"DebugLevel"}));
  EXPECT_EQ(StoredLevelIndex(), 4);
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(4), Completed(4, true), Start(4)}));
}

TEST_F(GameFlow, ASecondEndShowsOnlyTheNewScreenAndASecondWinAdvancesAgain) {
  StartPlaying();
  Game().EndLevel(false);
  // Kept across the screen change to see its listeners go. It is read again before the next Step,
  // while the button object still exists.
  engine::ui::Button* restart = world->FindObject("UI")->FindChild("LoseScreen/RestartButton")->GetComponent<engine::ui::Button>();
  ASSERT_EQ(restart->ClickListenerCount(), 1u);

  Game().EndLevel(true);
  Game().EndLevel(true);
  EXPECT_EQ(ScreenNames(), (Names{"VictoryScreen"}));
  EXPECT_EQ(restart->ClickListenerCount(), 0u);  // disposed before it went
  Step();
  // Counted after a frame, when the replaced screens have left the UI root.
  EXPECT_EQ(world->FindObject("UI")->ChildCount(), 1);
  // Two wins without a new level in between still count twice: 0 to 1 to 2.
  EXPECT_EQ(StoredLevelIndex(), 2);
  // Each report carries the index as it is when the level ends.
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false), Completed(0, true), Completed(1, true)}));
}

TEST_F(GameFlow, EndingALevelSwitchesInputOffAndZeroesIt) {
  input->Press(2, {300.0f, 900.0f}).Move(3, {408.0f, 900.0f});
  StartPlaying();
  Step(2);
  // The 108 pixel drag from 300 to 408 reads as 0.1, so the zero checked below is a real change.
  ASSERT_NEAR(Input().InputVector().x, 0.1f, 1e-6f);
  Game().EndLevel(false);
  EXPECT_EQ(Input().InputVector(), common::Vec3::Zero());
}

TEST_F(GameFlow, WithNoLevelForTheIndexTheOldLevelGoesAndNothingIsReported) {
  WriteContent("Configs/GameConfig.json",
               R"({"BaseLevels": ["Levels/LevelA"], "LoopLevels": [], "DebugLevel": "Levels/DebugLevel",
                   "_snakeConfig": {}, "_movementConfig": {}})");
  StartPlaying();
  Game().EndLevel(true);
  // The win moved the index to 1, which has no base or loop level. StartGame throws after it has
  // cleared the old level and screen and before it reports a start.
  EXPECT_THROW(Game().StartGame(), std::out_of_range);
  Step();
  EXPECT_TRUE(LevelNames().empty());
  EXPECT_TRUE(ScreenNames().empty());
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, true)}));
}

TEST_F(GameFlow, AScreenMissingFromTheConfigurationFailsAndLeavesNoScreen) {
  WriteContent("Configs/ScreensConfig.json", R"({"_screens": ["Templates/UI/LoseScreen"]})");
  StartPlaying();
  // A screen that does exist is shown first, so the failing win also has to take it down.
  Game().EndLevel(false);
  try {
    Game().EndLevel(true);
    FAIL() << "there is no victory screen";
  } catch (const std::invalid_argument& e) {
    // The text is matched whole, with TScreenType as a literal word in it.
    EXPECT_STREQ(e.what(), "There is no screen with TScreenType");
  }
  EXPECT_TRUE(ScreenNames().empty());
  EXPECT_FALSE(Screens().CurrentScreen().IsAlive());
}

// The screens are built ahead while the level is; a configuration that cannot be loaded is
// still reported when a screen is first asked for, once, as before.
TEST_F(GameFlow, AnUnloadableScreensConfigurationIsReportedAtTheLevelsEnd) {
  // The JSON is cut off in the middle of the list, so it cannot be parsed.
  WriteContent("Configs/ScreensConfig.json", R"({"_screens": [)");
  StartPlaying();
  // Starting the level must not log the broken file; the one error comes with EndLevel below.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_THROW(Game().EndLevel(false), common::NullReferenceError);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Configs/ScreensConfig"), std::string::npos) << log.Errors()[0];
  EXPECT_TRUE(ScreenNames().empty());
}

// The stored settings as a player's device may hold them: whatever is there, the game starts
// at a level it has and keeps the progress and the entries it does not know.
class StoredSettings : public GameFlow {
 protected:
  // Replaces the whole file, so it has to be called before the game boots.
  void WriteSettings(const std::string& text) {
    std::ofstream(data.Path() / engine::settings::SettingsStore::kFileName, std::ios::trunc) << text;
  }
  // Parsed rather than compared as text, so spacing and key order do not matter.
  nlohmann::json SettingsOnDisk() const {
    std::ifstream in(data.Path() / engine::settings::SettingsStore::kFileName);
    return nlohmann::json::parse(in);
  }
};

TEST_F(StoredSettings, ANegativeIndexStartsTheFirstLevelWithOneWarningAndIsRewritten) {
  WriteSettings(R"({"CurrenLevelIndex": -5, "Muted": 1})");
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("settings.json: the stored level index -5 is negative"), std::string::npos)
      << log.Warnings()[0];
  EXPECT_TRUE(log.Errors().empty());
  // The corrected index is written back at the start, before any win, and the other entry stays.
  EXPECT_EQ(SettingsOnDisk(), nlohmann::json::parse(R"({"CurrenLevelIndex": 0, "Muted": 1})"));

  Game().EndLevel(true);
  ASSERT_TRUE(ClickButton("NextButton"));
  EXPECT_EQ(LevelNames(), (Names{"LevelB"}));
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, true), Start(1)}));
}

TEST_F(StoredSettings, AWinAtTheTopOfTheIndexRangeStepsBackByWholeLoopsAndPlaysTheSameNextLevel) {
  WriteContent("Configs/GameConfig.json",
               R"({"BaseLevels": ["Levels/LevelA"], "LoopLevels": ["Levels/LevelA", "Levels/LevelB", "Levels/LevelC"],
                   "DebugLevel": "Levels/DebugLevel",
                   "_snakeConfig": {}, "_movementConfig": {}})");
  WriteSettings(R"({"CurrenLevelIndex": 2147483647})");
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"LevelB"}));  // 2147483647 mod 3 = 1

  Game().EndLevel(true);  // 2147483648 would be loop level 2, LevelC
  // The next index, 2147483648, does not fit in an int. Going back one loop of 3 gives 2147483645,
  // which has the same remainder, 2, so LevelC still follows.
  EXPECT_EQ(Levels().CurrentLevelIndex(), 2147483645);
  EXPECT_EQ(StoredLevelIndex(), 2147483645);
  ASSERT_TRUE(ClickButton("NextButton"));
  EXPECT_EQ(LevelNames(), (Names{"LevelC"}));
  Game().EndLevel(true);
  ASSERT_TRUE(ClickButton("NextButton"));
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  // From 2147483645 the index counts up by one as usual, and 2147483646 mod 3 = 0 gives LevelA.
  EXPECT_EQ(StoredLevelIndex(), 2147483646);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StoredSettings, WithOneLoopLevelTheTopIndexStaysAndWithNoneItNeverOverflows) {
  struct Case {
    const char* loopLevels;
    const char* next;
  };
  // With no loop levels there is no level past the base levels: the index stays at the top.
  for (const Case& c : {Case{R"(["Levels/LevelC"])", "LevelC"}, Case{"[]", nullptr}}) {
    SCOPED_TRACE(c.loopLevels);
    WriteContent("Configs/GameConfig.json", std::string(R"({"BaseLevels": ["Levels/LevelA"], "LoopLevels": )") +
                                                c.loopLevels + R"(, "DebugLevel": "Levels/DebugLevel",
                   "_snakeConfig": {}, "_movementConfig": {}})");
    // One below the top: the first win reaches 2147483647 and the second has nowhere higher to go.
    // With one loop level, stepping back by one from 2147483648 also ends at 2147483647.
    WriteSettings(R"({"CurrenLevelIndex": 2147483646})");
    // StartPlaying is not used, because it expects a start report and without loop levels this
    // index has no level to start.
    ASSERT_TRUE(Boot());
    StartAnalytics();
    Step();
    Game().EndLevel(true);
    Game().EndLevel(true);
    EXPECT_EQ(StoredLevelIndex(), 2147483647);
    // Without loop levels there is no next level to play, so the button is left alone and just the
    // stored index is checked.
    if (c.next != nullptr) {
      ASSERT_TRUE(ClickButton("NextButton"));
      EXPECT_EQ(LevelNames(), (Names{c.next}));
    }
    // Ends this world before the next case boots another one in the same fixture.
    world.reset();
  }
}

TEST_F(StoredSettings, AnUnknownEntryBesideTheIndexKeepsTheProgressAndIsWrittenBackUntouched) {
  WriteSettings(R"({"CurrenLevelIndex": 1, "Audio": {"music": 0.5, "muted": false}, "Name": "Ann"})");
  StartPlaying();
  EXPECT_EQ(LevelNames(), (Names{"LevelB"}));
  Game().EndLevel(true);
  // The win rewrites the file with index 2, and the nested object and the text entry must come
  // through with their values and types intact.
  EXPECT_EQ(SettingsOnDisk(),
            nlohmann::json::parse(R"({"CurrenLevelIndex": 2, "Audio": {"music": 0.5, "muted": false}, "Name": "Ann"})"));
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(log.Warnings().empty());
}

}  // namespace
