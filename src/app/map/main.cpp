// coil-map: draws a top-down picture of one level (docs/levels.md).
#include <iostream>

#include "app/map/LevelSurvey.h"
#include "app/map/MapCommandLine.h"
#include "app/map/MapPainter.h"

namespace {

// Distinct exit codes let a calling script tell a level that could not be built from an image that
// could not be saved. Command line errors bring their own code from Parse.
constexpr int kExitContentNotLoaded = 2;
constexpr int kExitImageNotWritten = 4;

}  // namespace

// Runs parse, survey, paint and write in turn and stops at the first step that fails, so no image
// is written for a level that could not be built.
int main(int argc, char** argv) {
  const app::map::MapCommandLine::Result command = app::map::MapCommandLine::Parse(argc, argv);
  // No options also covers a help request, whose code 0 sends the text to standard output instead
  // of the error stream.
  if (!command.options) {
    (command.exitCode == 0 ? std::cout : std::cerr) << command.message;
    return command.exitCode;
  }
  const app::map::MapOptions& options = *command.options;
  app::map::LevelSurvey::Options survey;
  survey.contentDirectory = options.contentDirectory;
  survey.levelIndex = options.levelIndex;
  survey.runFile = options.runFile;
  survey.autopilot = options.autopilot;
  app::map::LevelPlan plan;
  std::string error;
  if (!app::map::LevelSurvey::Make(survey, plan, error)) {
    std::cerr << "coil-map: level " << options.levelIndex << " cannot be built: " << error << '\n';
    return kExitContentNotLoaded;
  }
  const app::map::MapCanvas canvas = app::map::MapPainter::Paint(plan, options.width, options.height);
  // Reuses the error string, which already names the file.
  if (!canvas.WritePng(options.outFile, error)) {
    std::cerr << "coil-map: " << error << '\n';
    return kExitImageNotWritten;
  }
  std::cout << options.outFile.string() << ": level " << options.levelIndex << " (" << plan.levelName << "), "
            << plan.items.size() << " items" << (plan.track.points.empty() ? "" : ", with the run's track") << '\n';
  return 0;
}
