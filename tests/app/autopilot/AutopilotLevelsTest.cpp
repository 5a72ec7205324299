// The autopilot plays the bundled game with no input file: it must win every base level and
// every loop level, and tap through the result screens into the next level itself, with a
// clean log. Each level is a test of its own, so the levels play side by side.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"

namespace {

int LevelsInLists() {
  std::ifstream in(app::sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
  return static_cast<int>(config.at("BaseLevels").size() + config.at("LoopLevels").size());
}

// A level takes well under a minute; the screens a second each.
constexpr std::int64_t kFramesPerLevel = 60 * 60;

// Plays from `firstLevel` until `levels` levels have ended or their frames are spent.
app::sim::SimSummary PlayWithTheAutopilot(std::int32_t firstLevel, std::size_t levels) {
  app::sim::SimOptions options;
  options.autopilot = true;
  options.startLevelIndex = firstLevel;
  app::sim::SimRunner runner(options);
  if (!runner.Boot()) {
    app::sim::SimSummary failed;
    failed.errors.push_back(runner.LoadError());
    return failed;
  }
  const std::int64_t budget = static_cast<std::int64_t>(levels) * kFramesPerLevel;
  while (runner.FramesRun() < budget && runner.LevelsCompleted().size() < levels) runner.StepFrame();
  return runner.Summary();
}

class AutopilotLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotLevelTest, WinsTheLevelWithoutAnInputFile) {
  const app::sim::SimSummary summary = PlayWithTheAutopilot(GetParam(), 1);
  ASSERT_TRUE(summary.errors.empty()) << summary.errors.front();
  ASSERT_EQ(summary.levelsCompleted.size(), 1u) << "no end within " << kFramesPerLevel << " frames";
  EXPECT_EQ(summary.levelsCompleted[0].levelIndex, GetParam());
  EXPECT_TRUE(summary.levelsCompleted[0].won) << "lost at frame " << summary.levelsCompleted[0].frame;
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevelTest, ::testing::Range(0, LevelsInLists()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Index" + std::to_string(info.param); });

TEST(AutopilotLevelsTest, TapsThroughTheVictoryScreenIntoTheNextLevel) {
  const app::sim::SimSummary summary = PlayWithTheAutopilot(0, 2);
  ASSERT_EQ(summary.levelsCompleted.size(), 2u);
  for (std::int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(summary.levelsCompleted[i].levelIndex, i);
    EXPECT_TRUE(summary.levelsCompleted[i].won) << "level index " << i;
  }
  EXPECT_TRUE(summary.errors.empty()) << summary.errors.front();
}

}  // namespace
