#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"

namespace app::sim {

// How hard each level is for a person: every base and loop level of the content's
// configuration is played a number of times by the autopilot with human limits (a new,
// seeded player each run), and each level gets its win rate, how much was left at the finish
// and what lost it most often. coil-sim --difficulty prints the table; docs/levels.md keeps it.
class DifficultySurvey {
 public:
  // Game seconds a run may take; what is left of them at the finish is the time margin.
  static constexpr double kSecondsPerRun = 60.0;

  struct Level {
    std::int32_t index = 0;
    std::string name;  // the level's asset path
    int runs = 0;
    int wins = 0;
    double medianTimeLeft = 0.0;  // over the wins
    double medianLength = 0.0;    // nodes at the finish, over the wins
    std::string commonLoss;       // empty when every run was won
  };

  // `options` gives the content, step and seed; each run plays its level from the start.
  // With `options.startLevelIndex` set, only the level of that index is surveyed.
  DifficultySurvey(SimOptions options, int runsPerLevel);

  // Plays every run; empty with Error() set when the content's level lists cannot be read
  // or the one level asked for is not in them.
  std::vector<Level> Run();
  const std::string& Error() const { return _error; }

  // The results as a Markdown table.
  static std::string Table(const std::vector<Level>& levels);

 private:
  struct Outcome {
    bool won = false;
    double timeLeft = 0.0;
    int length = 0;
    std::string loss;
  };

  bool ReadLevelNames();
  Outcome Play(std::int32_t levelIndex, int run) const;
  Level Summarise(std::int32_t index, const std::vector<Outcome>& outcomes) const;

  SimOptions _options;
  int _runsPerLevel;
  std::vector<std::string> _levelNames;
  std::string _error;
};

}  // namespace app::sim
