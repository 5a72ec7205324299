/*
 * Reads the level names from the content's configuration, plays each level a fixed number of times
 * with a human-limited autopilot, and folds the outcomes into one row per level. Run drives it:
 * ReadLevelNames fills the name list first, because Play seeds its players from those names and
 * Summarise labels rows with them. Each run gets its own SimRunner and pilot, so runs share only
 * the options and the names. Table is separate and needs nothing but finished rows.
 */
#include "app/sim/DifficultySurvey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/HumanLimits.h"
#include "app/autopilot/PilotRandom.h"
#include "app/sim/SimRunner.h"
#include "engine/input/PilotedInputSource.h"

namespace app::sim {

namespace {

// Takes its own copy because it sorts. An even count gives the mean of the middle two: 10, 20, 30,
// 50 gives 25. No values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

std::uint64_t NameHash(const std::string& name) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // Without the cast, a byte above 127 would be sign-extended where char is signed, and the hash
  // would differ between platforms.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// What ended a lost run, from the last look the pilot had before the end.
std::string CauseOfLoss(const autopilot::LevelScan& scan) {
  const autopilot::LevelScan::Player& player = scan.PlayerState();
  // The first match wins, so the order matters: a snake that is both below the sea and thin counts
  // as fallen.
  if (player.head.y < -0.5f) return "fell into the sea";
  if (scan.SwallowingTooBig()) return "swallowed a too-big snake";
  // The scan may predate the end slightly, so a width within 0.05 of the minimum already counts:
  // with a minimum of 0.5, anything up to about 0.55.
  if (player.widthMultiplier <= player.minWidth + 0.05f) return "too thin";
  const std::string cutter = scan.ObstacleNear(player.head, player.radius + 0.8f);
  if (!cutter.empty()) return "cut by " + cutter;
  // Reached by elimination; the length itself is not looked at.
  return "too short";
}

}  // namespace

DifficultySurvey::DifficultySurvey(SimOptions options, int runsPerLevel)
    : _options(std::move(options)), _runsPerLevel(std::max(runsPerLevel, 1)) {}

bool DifficultySurvey::ReadLevelNames() {
  const std::filesystem::path content =
      _options.contentDirectory.empty() ? SimRunner::BundledContentDirectory() : _options.contentDirectory;
  const std::filesystem::path file = content / "Configs/GameConfig.json";
  std::ifstream in(file);
  // The flags turn exceptions off and allow comments in the file, so bad JSON comes back as a
  // discarded value that the next test catches.
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, false, true);
  if (!in || config.is_discarded() || !config.contains("BaseLevels") || !config.contains("LoopLevels") ||
      !config["BaseLevels"].is_array() || !config["LoopLevels"].is_array()) {
    _error = file.string() + ": the level lists (BaseLevels, LoopLevels) cannot be read";
    return false;
  }
  _levelNames.clear();
  const nlohmann::json& base = config["BaseLevels"];
  const nlohmann::json& loop = config["LoopLevels"];
  // An entry that is not text still takes its place as "?", so the indices after it do not shift.
  for (const nlohmann::json& name : base) _levelNames.push_back(name.is_string() ? name.get<std::string>() : "?");
  // Past the base levels, index i plays LoopLevels[i % count]: one pass over the loop.
  for (std::size_t i = base.size(); i < base.size() + loop.size(); ++i) {
    // With 3 base and 2 loop levels, i is 3 then 4, which picks loop entries 1 then 0. An empty
    // loop list never gets here, so there is no division by zero.
    const nlohmann::json& name = loop[i % loop.size()];
    _levelNames.push_back(name.is_string() ? name.get<std::string>() : "?");
  }
  return true;
}

std::vector<DifficultySurvey::Level> DifficultySurvey::Run() {
  std::vector<Level> levels;
  if (!ReadLevelNames()) return levels;
  std::size_t first = 0;
  std::size_t end = _levelNames.size();
  // A negative index is raised to 0; one past the end is refused here, before Play would use it to
  // index the names.
  if (_options.startLevelIndex) {
    // One level only: a designer tuning a level need not wait for all the others.
    first = static_cast<std::size_t>(std::max(*_options.startLevelIndex, 0));
    if (first >= _levelNames.size()) {
      _error = "level index " + std::to_string(first) + " is past the " + std::to_string(_levelNames.size()) +
               " levels of one pass over the lists";
      return levels;
    }
    end = first + 1;
  }
  for (std::size_t index = first; index < end; ++index) {
    std::vector<Outcome> outcomes;
    for (int run = 0; run < _runsPerLevel; ++run) outcomes.push_back(Play(static_cast<std::int32_t>(index), run));
    levels.push_back(Summarise(static_cast<std::int32_t>(index), outcomes));
  }
  return levels;
}

DifficultySurvey::Outcome DifficultySurvey::Play(std::int32_t levelIndex, int run) const {
  // Works on a copy: the pilot made below replaces the input file and the runner's own autopilot,
  // and the runs do not write over the caller's trace or data folder.
  SimOptions options = _options;
  options.startLevelIndex = levelIndex;
  options.autopilot = false;
  options.difficultyRuns = 0;
  options.inputFile.clear();
  options.traceFile.clear();
  options.dataDirectory.clear();
  // The players are drawn by the level's name, not its place in the lists: moving a level
  // keeps its figures.
  const auto limits = autopilot::HumanLimits::Casual(autopilot::PilotRandom::Mix(
      _options.seed, NameHash(_levelNames[static_cast<std::size_t>(levelIndex)]), static_cast<std::uint64_t>(run)));
  // Shared with the input source, so its last scan can still be read here once the level has
  // ended.
  auto pilot = std::make_shared<autopilot::Autopilot>(limits, false);
  SimRunner runner(options);
  runner.SetInputSource(std::make_shared<engine::input::PilotedInputSource>(pilot));
  Outcome outcome;
  if (!runner.Boot()) {
    outcome.loss = "cannot be loaded";
    return outcome;
  }
  // Rounded up, so a run gets at least its full time: a step of 0.03125 s gives 1920 frames.
  const auto budget = static_cast<std::int64_t>(std::ceil(kSecondsPerRun / options.fixedStep));
  while (runner.FramesRun() < budget) {
    runner.StepFrame();
    // Only the first level to end counts, and the run stops in that same frame. Ending after 1280
    // frames of 0.03125 s leaves 20 of the 60 seconds.
    if (runner.LevelsCompleted().empty()) continue;
    outcome.won = runner.LevelsCompleted().front().won;
    outcome.timeLeft = kSecondsPerRun - static_cast<double>(runner.FramesRun()) * options.fixedStep;
    outcome.length = pilot->Scan().PlayerState().nodes;
    if (!outcome.won) outcome.loss = CauseOfLoss(pilot->Scan());
    return outcome;
  }
  // The budget ran out with no level ended; won is still false, so this counts as a loss.
  outcome.loss = "ran out of time";
  return outcome;
}

DifficultySurvey::Level DifficultySurvey::Summarise(std::int32_t index, const std::vector<Outcome>& outcomes) const {
  Level level;
  level.index = index;
  level.name = _levelNames[static_cast<std::size_t>(index)];
  level.runs = static_cast<int>(outcomes.size());
  std::vector<double> timeLeft;
  std::vector<double> lengths;
  std::map<std::string, int> losses;
  for (const Outcome& outcome : outcomes) {
    if (outcome.won) {
      ++level.wins;
      timeLeft.push_back(outcome.timeLeft);
      lengths.push_back(outcome.length);
    } else {
      ++losses[outcome.loss];
    }
  }
  // With no wins both medians are 0, which Table shows as dashes.
  level.medianTimeLeft = Median(timeLeft);
  level.medianLength = Median(lengths);
  int most = 0;
  // The map goes through causes alphabetically and only a larger count replaces the leader, so a
  // tie goes to the first by name: "fell into the sea" beats "too thin" at 2 each.
  for (const auto& [cause, count] : losses)
    if (count > most) {
      most = count;
      level.commonLoss = cause;
    }
  return level;
}

std::string DifficultySurvey::Table(const std::vector<Level>& levels) {
  std::string table =
      "| Index | Level | Win rate | Median time left (s) | Median length at the finish (nodes) | Most common loss |\n"
      "|---|---|---|---|---|---|\n";
  char line[512];
  for (const Level& level : levels) {
    const double rate = level.runs > 0 ? 100.0 * level.wins / level.runs : 0.0;
    // A level without a win has no finish to measure, so its medians print as "-" and not as a
    // misleading 0.
    if (level.wins > 0) {
      std::snprintf(line, sizeof line, "| %d | `%s` | %.0f%% (%d/%d) | %.1f | %.0f | %s |\n", level.index,
                    level.name.c_str(), rate, level.wins, level.runs, level.medianTimeLeft, level.medianLength,
                    level.commonLoss.empty() ? "-" : level.commonLoss.c_str());
    } else {
      std::snprintf(line, sizeof line, "| %d | `%s` | 0%% (0/%d) | - | - | %s |\n", level.index, level.name.c_str(),
                    level.runs, level.commonLoss.c_str());
    }
    table += line;
  }
  return table;
}

}  // namespace app::sim
