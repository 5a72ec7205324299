/*
 * Turns the coil-map arguments into a MapOptions. CLI11 checks each option through the shared
 * ParseCommandLine, then the image size, which it takes as plain text, is parsed here. The options
 * are stored in the result only after everything passed, so their absence tells the caller to
 * print the message and exit with the code.
 */
#include "app/map/MapCommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>

#include "app/sim/CommandLineParse.h"

namespace app::map {

namespace {

// "480x1440": width and height in pixels, each from 64 to 8192.
bool ParseSize(const std::string& text, int& width, int& height) {
  // Both numbers must use up their whole side of the 'x', so "480x1440px" and "480x" fail. The
  // outputs may already be written when this returns false.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* end = text.data() + text.size();
  const auto w = std::from_chars(text.data(), text.data() + x, width);
  const auto h = std::from_chars(text.data() + x + 1, end, height);
  if (w.ec != std::errc{} || w.ptr != text.data() + x || h.ec != std::errc{} || h.ptr != end) return false;
  return width >= 64 && height >= 64 && width <= 8192 && height <= 8192;
}

}  // namespace

MapCommandLine::Result MapCommandLine::Parse(int argc, const char* const* argv) {
  MapOptions options;
  std::string contentDirectory, outFile, runFile, size;

  CLI::App app{"Draws a top-down map of one level as a PNG.", "coil-map"};
  app.add_option("--content", contentDirectory, "Content folder to load instead of the bundled content")
      ->check(CLI::ExistingDirectory);
  app.add_option("--level", options.levelIndex, "Level index, as the game stores it (0 is the first level)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--out", outFile, "The PNG file to write")->required();
  app.add_option("--size", size, "Image size in pixels, WIDTHxHEIGHT (default 480x1440)");
  auto* run = app.add_option("--run", runFile, "Overlay the head's path through this scripted timeline or recording")
                  ->check(CLI::ExistingFile);
  // Only one run can be overlaid, so this flag and --run refuse each other.
  app.add_flag("--autopilot", options.autopilot, "Overlay the head's path through the autopilot's run")->excludes(run);

  Result result;
  // Help lands here too, with exit code 0 and the help text as message.
  if (!app::sim::ParseCommandLine(app, argc, argv, result)) return result;
  // Without --size the defaults in MapOptions stand.
  if (!size.empty() && !ParseSize(size, options.width, options.height)) {
    result.exitCode = 106;  // CLI11's code for a value that does not validate
    result.message = "--size: expected WIDTHxHEIGHT with each side from 64 to 8192 pixels, got \"" + size + "\"\n";
    return result;
  }
  options.contentDirectory = contentDirectory;
  options.outFile = outFile;
  options.runFile = runFile;
  result.options = options;
  return result;
}

}  // namespace app::map
