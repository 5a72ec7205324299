/*
 * Declares the runner's options, lets ParseCommandLine read the arguments into local variables and
 * SimOptions, and then copies the locals across. Values whose absence means something go through
 * locals, so that an option not given leaves the default in SimOptions alone.
 */
#include "app/sim/SimCommandLine.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "app/sim/CommandLineParse.h"

namespace app::sim {

SimCommandLine::Result SimCommandLine::Parse(int argc, const char* const* argv) {
  SimOptions options;
  std::string contentDirectory;
  std::string dataDirectory;
  std::string inputFile;
  std::string traceFile;
  std::string replayFile;
  std::int32_t startLevel = 0;
  double seconds = 0.0;
  // Kept as text so it can be converted twice: "0.1" is about 0.1000000015 as a float but prints
  // as 0.1 from the double.
  std::string stepText;

  CLI::App app{"Runs the game without a window at a fixed step and prints a JSON summary.", "coil-sim"};
  app.add_option("--content", contentDirectory, "Content folder to load instead of the bundled content")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", dataDirectory,
                 "Data folder for settings and analytics reports (default: a temporary folder removed afterwards)");
  auto* levelOption = app.add_option("--level", startLevel, "Level index to store before the game starts")
                          ->check(CLI::NonNegativeNumber);
  auto* framesOption = app.add_option("--frames", options.frames, "Number of frames to run")
                           ->check(CLI::NonNegativeNumber);
  // Frames and seconds both set the run's length, so only one may be given.
  auto* secondsOption = app.add_option("--seconds", seconds, "Seconds to run, at the fixed step")
                            ->check(CLI::NonNegativeNumber)
                            ->excludes(framesOption);
  auto* stepOption =
      app.add_option("--step", stepText, "Fixed frame step in seconds")->check(CLI::PositiveNumber);
  auto* inputOption = app.add_option("--input", inputFile, "Scripted input timeline (JSON)")->check(CLI::ExistingFile);
  // A recording brings its own input, steps, level and length, so each option that would set one
  // of these is refused beside it. Seed, scene and content can still be given.
  app.add_option("--replay", replayFile,
                 "Play back a recording (coil --record): its input, frame steps and level, for its length")
      ->check(CLI::ExistingFile)
      ->excludes(inputOption, framesOption, secondsOption, stepOption, levelOption);
  app.add_option("--seed", options.seed, "Seed of everything random in the run");
  app.add_option("--trace", traceFile, "Write the state of every snake as one JSON line per frame to this file");
  app.add_option("--scene", options.sceneIndex, "Build index of the scene to load")->check(CLI::NonNegativeNumber);
  app.add_flag("--say-outcome", options.sayOutcome,
               "After the JSON, one plain sentence on how the first level played ended");
  // Excluding by name looks the option up at once, so --input must be declared above this line;
  // CLI11 throws if it is not found.
  app.add_flag("--autopilot", options.autopilot, "Let the autopilot play the level instead of an input timeline")
      ->excludes("--input");
  app.add_option("--difficulty", options.difficultyRuns,
                 "Play every level (or only the --level one) N times with a human-limited autopilot and print each level's win rate")
      ->check(CLI::PositiveNumber)
      ->excludes("--input");

  Result result;
  // On false the result goes back as ParseCommandLine left it, and the options are not filled in.
  if (!ParseCommandLine(app, argc, argv, result)) return result;

  options.contentDirectory = contentDirectory;
  options.dataDirectory = dataDirectory;
  options.inputFile = inputFile;
  options.traceFile = traceFile;
  options.replayFile = replayFile;
  // Tests whether the option was given and not its value, so "--level 0" stores level 0 while
  // leaving it out stores nothing. Seconds work the same way.
  if (levelOption->count() > 0) options.startLevelIndex = startLevel;
  if (secondsOption->count() > 0) options.seconds = seconds;
  if (stepOption->count() > 0) {
    // The run steps by the float the text names; the summary prints the text's own number.
    options.fixedStep = std::strtof(stepText.c_str(), nullptr);
    options.fixedStepAsWritten = std::strtod(stepText.c_str(), nullptr);
  }
  result.options = options;
  return result;
}

}  // namespace app::sim
