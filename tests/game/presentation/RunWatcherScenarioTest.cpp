// The run watcher follows bundled levels played headless with scripted input: what it tells
// of a run (outcome, reason, figures, cues, the wait for the first press) must match what the
// game did, and the run must be the same as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/presentation/RunWatcher.h"

namespace {

using game::presentation::Cue;
using game::presentation::DefeatReason;
using game::presentation::RunWatcher;
using Outcome = RunWatcher::Outcome;

// Bounds the wait for a result. A run still going after this many frames keeps the outcome
// Playing, which fails the callers' check for Won or Lost.
constexpr int kFrameBudget = 2400;

namespace fs = std::filesystem;

// The bundled content with one level as its only base level: a probe of a few copies of one
// element in a row on a straight road, or a level the content already has.
class ContentWithRow {
 public:
  // The delegated constructor copies the content first. Once it has finished, the destructor runs
  // even if this body throws, so the folder is still removed.
  ContentWithRow(const std::string& elementTemplate, int count) : ContentWithRow() {
    nlohmann::json level = {{"name", "Probe"}};
    // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an
    // object, and other lists become arrays. This is therefore an array of four objects, with
    // positions as arrays of numbers.
    level["children"] = {{{"template", "Templates/Level/DeathVolume"}, {"position", {0, -10, -50}}},
                         {{"template", "Templates/Level/Road"}, {"position", {0, 0, -10}}},
                         {{"template", "Templates/Snake/PlayerSnake"}, {"name", "PlayerSnake"}, {"position", {0, 0.5, 0}}},
                         {{"template", "Templates/Level/Finish"}, {"position", {0, 0, 90}}}};
    // Four copies stand at z = 10, 20, 30 and 40, between the snake at 0 and the finish at 90.
    for (int i = 0; i < count; ++i)
      level["children"].push_back({{"template", "Templates/Level/" + elementTemplate}, {"position", {0, 0, 10 + 10 * i}}});
    std::ofstream(_folder / "Levels/Probe.json") << level.dump(2);
    PlayOnly("Levels/Probe");
  }
  explicit ContentWithRow(const std::string& level) : ContentWithRow() { PlayOnly(level); }
  ~ContentWithRow() { fs::remove_all(_folder); }
  // The object owns its folder; a copy would delete it a second time, or while the other still
  // needs it.
  ContentWithRow(const ContentWithRow&) = delete;
  ContentWithRow& operator=(const ContentWithRow&) = delete;
  const fs::path& Folder() const { return _folder; }

 private:
  // The process id keeps test processes running at the same time apart, and the counter does so
  // for folders within one process.
  ContentWithRow() : _folder(fs::temp_directory_path() / ("coil-watch-" + std::to_string(::getpid()) + "-" + std::to_string(++made))) {
    // Clears what an earlier process with the same id may have left, so no old files mix with the
    // copy.
    fs::remove_all(_folder);
    fs::copy(app::sim::SimRunner::BundledContentDirectory(), _folder, fs::copy_options::recursive);
  }
  void PlayOnly(const std::string& level) {
    const fs::path configFile = _folder / "Configs/GameConfig.json";
    std::ifstream in(configFile);
    // The last two arguments make a parse error throw and let the config hold comments, which are
    // lost when it is written back.
    nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
    config["BaseLevels"] = {level};
    std::ofstream(configFile) << config.dump(2);
  }
  static inline int made = 0;
  fs::path _folder;
};

// The defaults are also what a failed boot returns, so a caller expecting a win or a loss fails on
// the outcome.
struct Played {
  Outcome outcome = Outcome::Playing;
  DefeatReason reason = DefeatReason::Unknown;
  game::presentation::RunFigures figures;
  std::vector<Cue> cues;
  bool waitedAtStart = false;
  nlohmann::json summary;
};

// Plays the level at `levelIndex` of the bundled content with `input` until a result screen
// shows, then `framesAfter` more frames, with a watcher updated after every frame.
Played Play(int levelIndex, std::shared_ptr<engine::input::ScriptedInputSource> input, int framesAfter = 10,
            RunWatcher* outWatcher = nullptr, const fs::path& content = {}) {
  // Each call has its own data folder, so no stored progress passes from one run to the next.
  const engine::settings::TemporaryDataDirectory data;
  app::sim::SimOptions options;
  options.contentDirectory = content;
  options.dataDirectory = data.Path();
  options.startLevelIndex = levelIndex;
  app::sim::SimRunner runner(options);
  runner.SetInput(std::move(input));
  Played played;
  if (!runner.Boot()) {
    // ASSERT macros need a function returning void, so the failure is recorded and the defaults
    // are returned.
    ADD_FAILURE() << runner.LoadError();
    return played;
  }
  RunWatcher local;
  RunWatcher& watcher = outWatcher != nullptr ? *outWatcher : local;
  const auto* bootstrapper = runner.World().FindComponent<game::infrastructure::GameBootstrapper>();
  EXPECT_NE(bootstrapper, nullptr);
  const auto step = [&] {
    runner.StepFrame();
    watcher.Update(runner.World(), bootstrapper != nullptr ? bootstrapper->Services() : nullptr);
    // Cues are gathered after every update, so a cue the watcher still reported in the next frame
    // would be counted twice and break the checks for exactly one.
    played.cues.insert(played.cues.end(), watcher.Cues().begin(), watcher.Cues().end());
  };
  // One frame is played before asking about the wait, because the scripted presses come at frame
  // 2.
  step();
  played.waitedAtStart = watcher.WaitingForFirstPress();
  for (int frame = 0; frame < kFrameBudget && watcher.CurrentOutcome() == Outcome::Playing; ++frame) step();
  // Playing on past the result would expose a second finish or defeat cue.
  for (int frame = 0; frame < framesAfter; ++frame) step();
  played.outcome = watcher.CurrentOutcome();
  played.reason = watcher.Reason();
  played.figures = watcher.Figures();
  played.summary = runner.Summary().ToJson();
  return played;
}

// Nothing releases the press, so it holds to the end unless the caller adds a release.
std::shared_ptr<engine::input::ScriptedInputSource> HoldFromFrame(int frame) {
  auto input = std::make_shared<engine::input::ScriptedInputSource>();
  input->Press(frame, {540.0f, 1500.0f});
  return input;
}

int Count(const std::vector<Cue>& cues, Cue cue) { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }

TEST(RunWatcherScenario, AWonLevelTellsItsNumberTimeLengthAndCues) {
  const Played played = Play(0, HoldFromFrame(2));
  ASSERT_EQ(played.outcome, Outcome::Won);
  EXPECT_TRUE(played.waitedAtStart) << "the snake waits for its first press at the start";
  EXPECT_EQ(played.figures.levelNumber, 1) << "the finished level's number, though the index has moved on";
  // Level index 0 was won: its shown number is 0 + 1 = 1, and the stored index has moved on to 1
  // as well.
  EXPECT_EQ(played.summary["storedLevelIndex"], 1);
  EXPECT_NEAR(played.figures.seconds, 22.7f, 0.1f);
  EXPECT_EQ(played.figures.length, played.summary["snakes"][0]["nodeCount"].get<int>());
  EXPECT_EQ(played.figures.enemiesSwallowed, 0);
  EXPECT_GT(Count(played.cues, Cue::Eat), 0) << "level 1 is lined with food";
  EXPECT_EQ(Count(played.cues, Cue::Finish), 1);
  EXPECT_EQ(Count(played.cues, Cue::Defeat), 0);
}

// Each way of losing, from what the game raised: running straight on into level 3's and level
// 4's walls, into a row of blades, past the proving ground's big enemy, off level 5's fork into
// the sea, and through rows of bad gates.
TEST(RunWatcherScenario, ALostRunSaysWhatEndedIt) {
  struct Case {
    const char* name;
    int levelIndex;
    std::shared_ptr<engine::input::ScriptedInputSource> input;
    DefeatReason reason;
    const char* row = nullptr;    // a level of this element four times in a row instead
    const char* level = nullptr;  // or this level of the bundled content as the only one
  };
  // Rows that name an element or a level use index 0, since their content has just one base level.
  const Case cases[] = {
      {"wall", 2, HoldFromFrame(2), DefeatReason::HitObstacle},
      {"wall after the decks", 3, HoldFromFrame(2), DefeatReason::HitObstacle},
      {"blade", 0, HoldFromFrame(2), DefeatReason::HitObstacle, "MovingObstacle"},
      {"big enemy", 0, HoldFromFrame(2), DefeatReason::EnemyTooBig, nullptr, "Levels/TestEnemies"},
      {"fork", 4, HoldFromFrame(2), DefeatReason::FellOffRoad},
      {"shorter gates", 0, HoldFromFrame(2), DefeatReason::TooShort, "GateShorter"},
      {"narrower gates", 0, HoldFromFrame(2), DefeatReason::TooThin, "GateNarrower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives until the end of this pass, so the folder exists for the whole run and is removed
    // before the next case.
    std::unique_ptr<ContentWithRow> content;
    if (c.row != nullptr) content = std::make_unique<ContentWithRow>(c.row, 4);
    if (c.level != nullptr) content = std::make_unique<ContentWithRow>(c.level);
    const Played played = Play(c.levelIndex, c.input, 10, nullptr, content ? content->Folder() : fs::path());
    ASSERT_EQ(played.outcome, Outcome::Lost);
    EXPECT_EQ(played.reason, c.reason) << game::presentation::DefeatReasonText(played.reason);
    EXPECT_EQ(Count(played.cues, Cue::Defeat), 1);
    EXPECT_EQ(Count(played.cues, Cue::Finish), 0);
    EXPECT_EQ(played.figures.levelNumber, c.levelIndex + 1);
    // Only gate rows must give bad gate cues; the blades are a row too, but no gate.
    if (c.row != nullptr && std::string(c.row).rfind("Gate", 0) == 0) {
      EXPECT_GT(Count(played.cues, Cue::BadGate), 0);
    }
    // Checks both directions: hitting an obstacle must give a cut cue, and no other defeat may
    // give one.
    EXPECT_EQ(Count(played.cues, Cue::Cut) > 0, c.reason == DefeatReason::HitObstacle);
  }
}

TEST(RunWatcherScenario, TheHintComesBackAfterTryAgainUntilTheNextPress) {
  auto input = HoldFromFrame(2);
  // The first press is let go before the restart is clicked, so the new snake has no held press
  // and must wait until frame 480.
  input->Release(420).Click(450, "RestartButton").Press(480, {540.0f, 1500.0f});
  RunWatcher watcher;
  const engine::settings::TemporaryDataDirectory data;
  app::sim::SimOptions options;
  options.dataDirectory = data.Path();
  options.startLevelIndex = 2;
  app::sim::SimRunner runner(options);
  runner.SetInput(input);
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();
  const auto* bootstrapper = runner.World().FindComponent<game::infrastructure::GameBootstrapper>();
  ASSERT_NE(bootstrapper, nullptr);
  // Entries count from 0 but frames from 1, so entry 420 is the state after frame 421, and entry
  // 460 comes eleven frames after the click at 450.
  std::vector<bool> waiting;
  std::vector<Outcome> outcomes;
  for (int frame = 1; frame <= 490; ++frame) {
    runner.StepFrame();
    watcher.Update(runner.World(), bootstrapper->Services());
    waiting.push_back(watcher.WaitingForFirstPress());
    outcomes.push_back(watcher.CurrentOutcome());
  }
  EXPECT_TRUE(waiting[0]);
  EXPECT_FALSE(waiting[10]) << "held since frame 2";
  EXPECT_EQ(outcomes[420], Outcome::Lost) << "level 3 is lost running straight on (at frame 372)";
  EXPECT_FALSE(waiting[420]) << "no hint over the lose screen";
  EXPECT_EQ(outcomes[460], Outcome::Playing) << "Try again placed the level afresh";
  EXPECT_TRUE(waiting[460]) << "the new snake waits for its first press";
  EXPECT_EQ(watcher.Figures().levelNumber, 3);
  EXPECT_FALSE(waiting[485]) << "pressed again at frame 480";
}

TEST(RunWatcherScenario, WatchingLeavesTheRunAsItWas) {
  RunWatcher watcher;
  const Played watched = Play(2, HoldFromFrame(2), 10, &watcher);
  const engine::settings::TemporaryDataDirectory data;
  app::sim::SimOptions options;
  options.dataDirectory = data.Path();
  options.startLevelIndex = 2;
  app::sim::SimRunner runner(options);
  runner.SetInput(HoldFromFrame(2));
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();
  // Without a watcher nothing tells this run when to stop, so it plays exactly as many frames as
  // the watched one; otherwise the summaries would differ in their frame count.
  const std::int64_t frames = watched.summary["framesRun"].get<std::int64_t>();
  while (runner.FramesRun() < frames) runner.StepFrame();
  nlohmann::json plain = runner.Summary().ToJson();
  nlohmann::json seen = watched.summary;
  // The data folder is a temporary one for each run, so its path is the one expected difference.
  plain.erase("dataDirectory");
  seen.erase("dataDirectory");
  EXPECT_EQ(plain, seen);
}

}  // namespace
