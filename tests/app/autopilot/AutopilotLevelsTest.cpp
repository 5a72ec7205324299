// The autopilot plays the bundled game with no input file: from the first level on it must
// win every base level and every loop level in turn, tapping through the result screens
// itself, with a clean log.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"

namespace {

std::size_t LevelsInLists() {
  std::ifstream in(app::sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
  return config.at("BaseLevels").size() + config.at("LoopLevels").size();
}

TEST(AutopilotLevelsTest, WinsEveryBaseAndLoopLevelInTurnWithoutAnInputFile) {
  const std::size_t levels = LevelsInLists();
  ASSERT_GE(levels, 2u);
  app::sim::SimOptions options;
  options.autopilot = true;
  options.startLevelIndex = 0;
  app::sim::SimRunner runner(options);
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();

  // A level takes well under a minute; the screens a second each.
  const std::int64_t budget = static_cast<std::int64_t>(levels) * 60 * 60;
  while (runner.FramesRun() < budget && runner.LevelsCompleted().size() < levels) runner.StepFrame();

  const app::sim::SimSummary summary = runner.Summary();
  ASSERT_EQ(summary.levelsCompleted.size(), levels) << "levels finished within " << budget << " frames";
  for (std::size_t i = 0; i < levels; ++i) {
    EXPECT_EQ(summary.levelsCompleted[i].levelIndex, static_cast<std::int32_t>(i));
    EXPECT_TRUE(summary.levelsCompleted[i].won) << "level index " << i << " lost at frame "
                                                 << summary.levelsCompleted[i].frame;
  }
  EXPECT_TRUE(summary.errors.empty()) << summary.errors.front();
}

}  // namespace
