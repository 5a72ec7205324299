#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app::sim {

// What one headless run does; filled from the command line or by tests.
struct SimOptions {
  // The content folder (Configs/, Scenes/, Templates/ ...); empty means the bundled content.
  std::filesystem::path contentDirectory;
  // Where the settings and the analytics reports go; empty means a fresh temporary folder
  // that is removed after the run, so a run never touches the player's own progress.
  std::filesystem::path dataDirectory;
  // Stored as the level index before the scene loads; unset keeps what the data folder holds.
  std::optional<std::int32_t> startLevelIndex;
  // How long to run: a number of frames, or seconds turned into frames at the fixed step.
  std::int64_t frames = 600;
  std::optional<double> seconds;
  float fixedStep = 1.0f / 60.0f;
  // The step as the command line wrote it, for the summary: 0.016666668 stays 0.016666668
  // instead of the float's 0.01666666753590107.
  std::optional<double> fixedStepAsWritten;
  // A scripted input timeline (pointer presses, drags, button clicks by name); none is idle.
  std::filesystem::path inputFile;
  // Seeds everything random in the run, so a run repeats exactly.
  std::uint64_t seed = 1;
  // A recording to play back (its input, its steps, its level); it sets the run's length and
  // is refused on content of another fingerprint. Empty plays none.
  std::filesystem::path replayFile;
  // One JSON line per frame with the state of every snake; empty writes none.
  std::filesystem::path traceFile;
  // The build index of the scene to load.
  int sceneIndex = 0;
  // After the JSON, one plain sentence on how the first level played ended.
  bool sayOutcome = false;
  // Plays with the autopilot's finger when there is no input timeline.
  bool autopilot = false;
  // Plays every level this many times with a human-limited autopilot and prints the table.
  int difficultyRuns = 0;

  // The number of frames the run lasts: frames, or seconds / fixedStep rounded up.
  std::int64_t FrameBudget() const;
  // The step for printing: as written, else the shortest decimal that reads back as the float.
  double FixedStepAsGiven() const;
};

}  // namespace app::sim
