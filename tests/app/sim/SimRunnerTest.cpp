/*
 * Runs the whole game without a window through SimRunner and checks what it reports. Some tests
 * call Boot and then StepFrame, acting on the world or the game service between frames; others
 * call Run, which loads and plays the frame budget by itself. Results are read from the summary,
 * the last frame's record, the trace file and the settings on disk. Options have to be complete
 * before the runner is constructed from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/ServicesHub.h"

namespace {

using app::sim::SimOptions;
using app::sim::SimRunner;
using app::sim::SimSummary;

// Gives each test the small fixture content and a data folder of its own, so that a level index
// stored by one test cannot reach another. Tests that need a snake clear contentDirectory to get
// the bundled content.
class SimRunnerTest : public ::testing::Test {
 protected:
  SimRunnerTest() {
    options.contentDirectory = COIL_GAME_FIXTURE_CONTENT;
    options.dataDirectory = scratch.Path() / "data";
  }

  // Call this after a successful Boot, since it uses GameRoot without checking that it was found.
  // Children already marked for destruction can still be in the list and are left out, so a level
  // on its way out does not count.
  std::vector<std::string> LevelNames(const SimRunner& runner) const {
    std::vector<std::string> names;
    for (const auto* child : runner.World().FindObject("GameRoot")->Children())
      if (!child->IsBeingDestroyed()) names.push_back(child->Name());
    return names;
  }

  // Owns a folder for the run's data and traces; removed afterwards.
  engine::settings::TemporaryDataDirectory scratch;
  SimOptions options;
};

TEST_F(SimRunnerTest, AWonLevelAndTheVictoryButtonLeadToTheNextLevelStoredOnDisk) {
  SimRunner runner(options);
  auto input = std::make_shared<engine::input::ScriptedInputSource>();
  // The click is set for frame 3: frame 1 starts the level, the win comes between frames 1 and 2,
  // and the third step presses the button.
  input->Click(3, "NextButton");
  runner.SetInput(input);
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();

  // The scene is up, but the game waits for the analytics stand-in.
  EXPECT_TRUE(LevelNames(runner).empty());
  EXPECT_TRUE(runner.Summary().levelsStarted.empty());

  runner.StepFrame();
  EXPECT_EQ(LevelNames(runner), (std::vector<std::string>{"LevelA"}));
  // The container is reached statically, so this is the service of the runner booted above. The
  // call falls between two steps, so the win is recorded under frame 1, the last one stepped.
  game::infrastructure::ServicesHub::Container().Resolve<game::infrastructure::GameService>().EndLevel(true);
  runner.StepFrame();
  runner.StepFrame();  // the scripted click on the victory screen's button
  EXPECT_EQ(LevelNames(runner), (std::vector<std::string>{"LevelB"}));

  const SimSummary summary = runner.Summary();
  ASSERT_EQ(summary.levelsStarted.size(), 2u);
  EXPECT_EQ(summary.levelsStarted[0].frame, 1);
  EXPECT_EQ(summary.levelsStarted[0].levelIndex, 0);
  EXPECT_EQ(summary.levelsStarted[1].frame, 3);
  EXPECT_EQ(summary.levelsStarted[1].levelIndex, 1);
  ASSERT_EQ(summary.levelsCompleted.size(), 1u);
  EXPECT_EQ(summary.levelsCompleted[0].frame, 1);
  EXPECT_EQ(summary.levelsCompleted[0].levelIndex, 0);
  EXPECT_TRUE(summary.levelsCompleted[0].won);
  EXPECT_EQ(summary.storedLevelIndex, 1);
  EXPECT_EQ(summary.framesRun, 3);
  EXPECT_TRUE(summary.Clean()) << summary.errors.front();

  // A second store reads the file afresh, which shows what was really written and not what the
  // runner holds in memory.
  engine::settings::SettingsStore onDisk(options.dataDirectory / engine::settings::SettingsStore::kFileName);
  // The key must be spelled exactly as it is stored. A result of -1 would mean that it is not in
  // the file.
  EXPECT_EQ(onDisk.GetInt("CurrenLevelIndex", -1), 1);
}

TEST_F(SimRunnerTest, AFailedSaveLeavesTheSummaryAtTheIndexReallyOnDisk) {
  options.startLevelIndex = 1;
  SimRunner runner(options);
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();
  runner.StepFrame();
  // A directory where the file was: the save at the win cannot replace it.
  const auto file = options.dataDirectory / engine::settings::SettingsStore::kFileName;
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "blocked");
  game::infrastructure::ServicesHub::Container().Resolve<game::infrastructure::GameService>().EndLevel(true);

  const SimSummary summary = runner.Summary();
  // Index 1 was stored before the win. The failed save must not move the summary on to the next
  // level, and the failure itself appears as the run's only error.
  EXPECT_EQ(summary.storedLevelIndex, 1);
  ASSERT_EQ(summary.errors.size(), 1u);
  EXPECT_NE(summary.errors[0].find("Settings were not saved"), std::string::npos) << summary.errors[0];
}

TEST_F(SimRunnerTest, RunPlaysTheFrameBudgetFromTheStartLevelAndSummarisesAsJson) {
  options.startLevelIndex = 2;
  // No frame count is given, so the length comes from the time: 0.5 s at a step of 0.1 s is 5
  // frames.
  options.seconds = 0.5;
  options.fixedStep = 0.1f;
  options.seed = 9;
  const nlohmann::json summary = SimRunner(options).Run().ToJson();
  EXPECT_EQ(summary["framesRun"], 5);
  EXPECT_EQ(summary["seed"], 9);
  EXPECT_EQ(summary["levelsStarted"], nlohmann::json::parse(R"([{"frame": 1, "levelIndex": 2}])"));
  EXPECT_EQ(summary["levelsCompleted"], nlohmann::json::array());
  // No level was won, so the stored index is still the one the run started from.
  EXPECT_EQ(summary["storedLevelIndex"], 2);
  EXPECT_EQ(summary["snakes"], nlohmann::json::array());
  EXPECT_EQ(summary["clean"], true);
}

// Parses each line as a JSON document of its own. A blank or cut-off line throws and fails the
// test, while a missing file gives an empty list, which the callers' checks catch.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST_F(SimRunnerTest, TheTraceHasOneLinePerFrameWithTheCameraAndEverySnake) {
  options.contentDirectory.clear();  // the bundled content: its first level has a snake
  options.frames = 4;
  options.traceFile = scratch.Path() / "trace.jsonl";
  const nlohmann::json summary = SimRunner(options).Run().ToJson();

  const std::vector<nlohmann::json> lines = ReadLines(options.traceFile);
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i]["frame"], i + 1);
    // Frames count from 1 and the time is taken at the end of the frame, so the first line has
    // 1/60 s. The small margin allows for the step being a float.
    EXPECT_NEAR(lines[i]["time"].get<double>(), (i + 1) / 60.0, 1e-6);
  }
  const nlohmann::json& last = lines.back();
  // The summary's snakes have to be the same records as those in the last trace line.
  EXPECT_EQ(last["snakes"], summary["snakes"]);
  ASSERT_EQ(last["snakes"].size(), 1u);
  const nlohmann::json& snake = last["snakes"][0];
  EXPECT_EQ(snake["name"], "Game/GameRoot/Level1/PlayerSnake");
  for (const char* key : {"type", "alive", "nodeCount", "length", "nodeScaleMultiplier", "headPosition", "direction",
                          "headScale", "headTargetScale", "fallSpeed", "lastDeathTrigger", "effectCount", "effects"})
    EXPECT_TRUE(snake.contains(key)) << key;
  // The key has to be present and hold null, the value for a snake that has not died.
  EXPECT_EQ(snake["lastDeathTrigger"], nullptr);
  EXPECT_EQ(snake["effectCount"], 0);
  EXPECT_EQ(last["camera"]["live"], "Game/GameRoot/Level1/PlayerSnake/FollowCamera");
  EXPECT_EQ(last["camera"]["rotation"].size(), 4u);
  EXPECT_EQ(summary["warnings"], nlohmann::json::array());
}

// The record keeps the snake's and the live camera's paths between frames: renaming an
// object on the way, or moving the snake under another parent, shows in the next frame.
TEST_F(SimRunnerTest, TheRecordFollowsRenamedAndMovedObjects) {
  options.contentDirectory.clear();
  SimRunner runner(options);
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();
  runner.StepFrame();
  runner.StepFrame();
  ASSERT_EQ(runner.LastFrame().snakes.size(), 1u);
  EXPECT_EQ(runner.LastFrame().snakes[0].name, "Game/GameRoot/Level1/PlayerSnake");

  // The new name has to show in the snake's path and also in the path of the camera below it.
  runner.World().FindObject("Game/GameRoot/Level1")->SetName("Renamed");
  runner.StepFrame();
  EXPECT_EQ(runner.LastFrame().snakes[0].name, "Game/GameRoot/Renamed/PlayerSnake");
  // Both optionals are checked here because the lines below dereference them.
  ASSERT_TRUE(runner.LastFrame().camera && runner.LastFrame().camera->live);
  EXPECT_EQ(*runner.LastFrame().camera->live, "Game/GameRoot/Renamed/PlayerSnake/FollowCamera");

  engine::core::SceneObject* snake = runner.World().FindObject("Game/GameRoot/Renamed/PlayerSnake");
  ASSERT_NE(snake, nullptr);
  // The camera is a child of the snake and moves with it, so the level's name drops out of both
  // paths.
  snake->SetParent(runner.World().FindObject("Game/GameRoot"));
  runner.StepFrame();
  EXPECT_EQ(runner.LastFrame().snakes[0].name, "Game/GameRoot/PlayerSnake");
  EXPECT_EQ(*runner.LastFrame().camera->live, "Game/GameRoot/PlayerSnake/FollowCamera");
}

// Without a trace the summary once listed only the snakes whose controllers were still there
// at the end, so a player that had died was missing from it.
TEST_F(SimRunnerTest, ARunWithoutTheTraceListsTheSameSnakesAsOneWithIt) {
  options.contentDirectory.clear();
  options.startLevelIndex = 2;  // the third level is lost by running straight on, at frame 372
  options.frames = 450;
  options.inputFile = std::filesystem::path(COIL_CONTENT_DIR).parent_path() / "scripts/hold-pointer.json";
  // Both runs use the same options except for the trace file, so any difference between the lists
  // comes from tracing.
  const nlohmann::json without = SimRunner(options).Run().ToJson();
  options.traceFile = scratch.Path() / "trace.jsonl";
  const nlohmann::json with = SimRunner(options).Run().ToJson();

  ASSERT_EQ(without["levelsCompleted"].size(), 1u);
  // Makes sure that the level really was lost; without a death the comparison below would not
  // cover a snake that is gone.
  ASSERT_FALSE(without["levelsCompleted"][0]["won"].get<bool>());
  EXPECT_EQ(without["snakes"], with["snakes"]);
  ASSERT_EQ(without["snakes"].size(), 1u);
  EXPECT_FALSE(without["snakes"][0]["alive"].get<bool>());
  EXPECT_EQ(without["snakes"][0]["lastDeathTrigger"], "Length");
  // The last line belongs to frame 450, 78 frames after the loss, and still has to list the dead
  // snake.
  EXPECT_EQ(ReadLines(options.traceFile).back()["snakes"], with["snakes"]);
}

TEST_F(SimRunnerTest, TheStepIsPrintedAsItWasWritten) {
  options.frames = 1;
  // Widened to a double, this float would print as 0.01666666753590107. The summary has to give
  // the short form that stands for the float.
  EXPECT_EQ(SimRunner(options).Run().ToJson()["fixedStep"].dump(), "0.016666668");  // 1/60 as a float
  options.fixedStep = 0.016666668f;
  options.fixedStepAsWritten = 0.016666668;
  EXPECT_EQ(SimRunner(options).Run().ToJson()["fixedStep"].dump(), "0.016666668");
}

TEST_F(SimRunnerTest, ContentThatCannotBeLoadedIsNamedAndNothingRuns) {
  struct Case {
    const char* what;
    std::filesystem::path content;
    std::filesystem::path input;
    const char* named;
  };
  const std::filesystem::path broken = std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures/broken";
  const std::filesystem::path badInput = scratch.Path() / "input.json";
  // The array and the object are never closed, so this is not valid JSON. The temporary stream
  // closes the file at the end of the statement, before a runner reads it.
  std::ofstream(badInput) << "{\"events\": [";
  for (const Case& c : {Case{"no folder", scratch.Path() / "nowhere", {}, "nowhere"},
                        Case{"broken configuration", broken, {}, "Configs/GameConfig.json"},
                        Case{"broken input", COIL_GAME_FIXTURE_CONTENT, badInput, "input.json"}}) {
    options.contentDirectory = c.content;
    // Set on every pass, also when it is empty, so that one case's input file does not carry over
    // to the next.
    options.inputFile = c.input;
    SimRunner runner(options);
    // Run is called without Boot, so the load failure has to come out through Run: no frame is
    // played, and both LoadError and the summary tell of it.
    const SimSummary summary = runner.Run();
    EXPECT_FALSE(runner.LoadError().empty()) << c.what;
    EXPECT_EQ(summary.framesRun, 0) << c.what;
    bool named = false;
    // One error that contains the name is enough, whatever its place in the list.
    for (const std::string& error : summary.errors) named = named || error.find(c.named) != std::string::npos;
    EXPECT_TRUE(named) << c.what << ": " << ::testing::PrintToString(summary.errors);
  }
}

}  // namespace
