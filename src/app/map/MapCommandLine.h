#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app::map {

// What one coil-map run draws.
struct MapOptions {
  std::filesystem::path contentDirectory;  // empty: the bundled content
  int levelIndex = 0;
  std::filesystem::path outFile;
  int width = 480;
  int height = 1440;
  std::filesystem::path runFile;  // a scripted timeline or a recording to overlay
  bool autopilot = false;         // overlay the autopilot's run instead
};

// The coil-map command line (docs/levels.md).
class MapCommandLine {
 public:
  struct Result {
    std::optional<MapOptions> options;
    int exitCode = 0;
    std::string message;
  };

  static Result Parse(int argc, const char* const* argv);
};

}  // namespace app::map
