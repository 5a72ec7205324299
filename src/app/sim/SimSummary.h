#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::sim {

// What a headless run did, printed as JSON at its end (docs/headless-runner.md lists the fields).
struct SimSummary {
  struct LevelStart {
    std::int64_t frame = 0;  // the frame in which the report was made; 0 before the first frame
    std::int32_t levelIndex = 0;
  };
  struct LevelCompletion {
    std::int64_t frame = 0;
    std::int32_t levelIndex = 0;
    bool won = false;
  };

  std::filesystem::path contentDirectory;
  std::filesystem::path dataDirectory;
  std::uint64_t seed = 0;
  double fixedStep = 0.0;  // as given on the command line
  std::int64_t framesRun = 0;
  // The hash of every frame's record and every level event (StateHash), 16 hex digits.
  std::string stateHash;
  // Level starts and completions as the analytics stand-in received them, in order.
  std::vector<LevelStart> levelsStarted;
  std::vector<LevelCompletion> levelsCompleted;
  // The level index in the settings store after the run; absent when nothing is stored.
  std::optional<std::int32_t> storedLevelIndex;
  // Every error-log line of the run, loading problems included.
  std::vector<std::string> errors;
  // Every warning-log line of the run (a warning does not make the run unclean).
  std::vector<std::string> warnings;
  // One entry per snake seen in the run, as the last frame ended (the trace's last line).
  nlohmann::json snakes = nlohmann::json::array();

  bool Clean() const { return errors.empty(); }
  // How the first level played ended, in game time: "Level 1 won in 12.4 s of game time".
  std::string OutcomeSentence() const;
  nlohmann::json ToJson() const;
};

}  // namespace app::sim
