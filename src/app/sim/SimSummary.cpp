#include "app/sim/SimSummary.h"

namespace app::sim {

nlohmann::json SimSummary::ToJson() const {
  nlohmann::json started = nlohmann::json::array();
  for (const LevelStart& s : levelsStarted) started.push_back({{"frame", s.frame}, {"levelIndex", s.levelIndex}});
  nlohmann::json completed = nlohmann::json::array();
  for (const LevelCompletion& c : levelsCompleted)
    completed.push_back({{"frame", c.frame}, {"levelIndex", c.levelIndex}, {"won", c.won}});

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
