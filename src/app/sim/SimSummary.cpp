/*
 * Turns what a run gathered into its two printed forms: ToJson gives the whole summary as one
 * object, OutcomeSentence one sentence about the first level started. Both work out game time as
 * frames times fixedStep, not from a real clock.
 */
#include "app/sim/SimSummary.h"

#include <cstdio>

namespace app::sim {

nlohmann::json SimSummary::ToJson() const {
  nlohmann::json started = nlohmann::json::array();
  for (const LevelStart& s : levelsStarted) started.push_back({{"frame", s.frame}, {"levelIndex", s.levelIndex}});
  nlohmann::json completed = nlohmann::json::array();
  for (const LevelCompletion& c : levelsCompleted)
    completed.push_back({{"frame", c.frame}, {"levelIndex", c.levelIndex}, {"won", c.won}});

  // A missing storedLevelIndex is written as null, so the object has the same keys for every run.
  return nlohmann::json{
      {"contentDirectory", contentDirectory.string()},
      {"dataDirectory", dataDirectory.string()},
      {"seed", seed},
      {"fixedStep", fixedStep},
      {"framesRun", framesRun},
      {"stateHash", stateHash},
      {"secondsRun", static_cast<double>(framesRun) * fixedStep},
      {"levelsStarted", std::move(started)},
      {"levelsCompleted", std::move(completed)},
      {"storedLevelIndex", storedLevelIndex ? nlohmann::json(*storedLevelIndex) : nlohmann::json(nullptr)},
      {"errors", errors},
      {"warnings", warnings},
      {"snakes", snakes},
      {"clean", Clean()},
  };
}

}  // namespace app::sim

namespace app::sim {

std::string SimSummary::OutcomeSentence() const {
  char text[160];
  const double step = fixedStep;
  if (levelsStarted.empty()) {
    std::snprintf(text, sizeof text, "No level started in %.1f s of game time", static_cast<double>(framesRun) * step);
    return text;
  }
  const LevelStart& start = levelsStarted.front();
  // Indices count from 0 and the sentence from 1, so index 0 reads "Level 1".
  const int number = start.levelIndex + 1;
  for (const LevelCompletion& end : levelsCompleted) {
    // Passes over other levels and completions dated before the start; one in the same frame
    // counts. A start in frame 30 and an end in frame 774 are 744 frames, 12.4 s at 1/60 s.
    if (end.levelIndex != start.levelIndex || end.frame < start.frame) continue;
    const double seconds = static_cast<double>(end.frame - start.frame) * step;
    std::snprintf(text, sizeof text, end.won ? "Level %d won in %.1f s of game time" : "Level %d lost after %.1f s of game time",
                  number, seconds);
    return text;
  }
  std::snprintf(text, sizeof text, "Level %d was still being played after %.1f s of game time", number,
                static_cast<double>(framesRun - start.frame) * step);
  return text;
}

}  // namespace app::sim
