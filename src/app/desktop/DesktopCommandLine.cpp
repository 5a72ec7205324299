/*
 * Describes the options of coil to CLI11 and turns a successful parse into DesktopOptions. Some
 * options write straight into the options object and others into locals that are copied
 * afterwards, but both reach the result only once the whole line has been accepted.
 */
#include "app/desktop/DesktopCommandLine.h"

#include <CLI/CLI.hpp>

#include "app/sim/CommandLineParse.h"

namespace app::desktop {

DesktopCommandLine::Result DesktopCommandLine::Parse(int argc, const char* const* argv) {
  DesktopOptions options;
  // CLI11 keeps references to these and writes to them while parsing, so they have to live until
  // the parse is done.
  std::string contentDirectory;
  std::string dataDirectory;
  std::string screenshotFile;
  std::string inputFile;
  std::string recordFile;
  std::int32_t startLevel = 0;
  float fixedStep = 0.0f;

  CLI::App app{"Plays the game in a window.", "coil"};
  app.add_option("--content", contentDirectory, "Content folder to load instead of the bundled content")
      ->check(CLI::ExistingDirectory);
  app.add_option("--data-dir", dataDirectory, "Data folder for settings (default: the player's own)");
  // Kept so that its count can tell a given level 0 from no level at all.
  auto* levelOption =
      app.add_option("--level", startLevel, "Level index to start from (stored as the level reached)")
          ->check(CLI::NonNegativeNumber);
  auto* stepOption =
      app.add_option("--step", fixedStep, "Fixed frame step in seconds instead of measured time")
          ->check(CLI::PositiveNumber);
  auto* screenshotOption =
      app.add_option("--screenshot", screenshotFile, "Render --frames frames, write the last one to this PNG, exit");
  // The link to --screenshot makes --frames on its own an error, where it would otherwise have no
  // picture to apply to.
  app.add_option("--frames", options.frames, "Frames to render before the screenshot")
      ->check(CLI::PositiveNumber)
      ->needs(screenshotOption);
  app.add_option("--input", inputFile, "Scripted input timeline (JSON) instead of mouse and touch")
      ->check(CLI::ExistingFile);
  // Both would supply the game's input, so they are refused together. The name is looked up at
  // once, which means --input has to be added before this flag.
  app.add_flag("--autopilot", options.autopilot, "Demo mode: the autopilot plays until a key or a click")
      ->excludes("--input");
  app.add_option("--record", recordFile, "Write what is played to this file, for coil-sim --replay");
  app.add_option("--width", options.windowWidth, "Window width in screen points")->check(CLI::Range(64, 8192));
  app.add_option("--height", options.windowHeight, "Window height in screen points")->check(CLI::Range(64, 8192));

  Result result;
  // Returns with the options still unset, which tells the caller not to start the game.
  if (!app::sim::ParseCommandLine(app, argc, argv, result)) return result;
  options.contentDirectory = contentDirectory;
  options.dataDirectory = dataDirectory;
  options.screenshotFile = screenshotFile;
  options.inputFile = inputFile;
  options.recordFile = recordFile;
  // With "--level 0" the count is 1 and 0 is stored; without the option the default of
  // DesktopOptions stands.
  if (levelOption->count() > 0) options.startLevelIndex = startLevel;
  if (stepOption->count() > 0) options.fixedStep = fixedStep;
  result.options = options;
  return result;
}

}  // namespace app::desktop
