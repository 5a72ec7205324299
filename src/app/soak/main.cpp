// coil-soak: plays every bundled level with seeded random input for a long time (a million
// frames each by default) and reports what went wrong and how memory behaved. Built with the
// sanitizer preset it turns any memory or undefined-behaviour fault into a report; it is a
// program to run now and then, not a timed test.
//
//   coil-soak [--frames N] [--seed S] [--level Levels/Level1]...
//
// One JSON line per level; exit code 1 when any level logged an error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/SimRunner.h"
#include "app/soak/RandomInputSource.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

namespace fs = std::filesystem;

struct SoakOptions {
  std::int64_t frames = 1'000'000;
  std::uint64_t seed = 1;
  std::vector<std::string> levels;  // resource paths; empty means every file in Levels/
};

// A figure of /proc/self/status in megabytes (VmRSS now, VmHWM the peak so far).
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
  return 0.0;
}

std::vector<std::string> BundledLevels(const fs::path& content) {
  std::vector<std::string> levels;
  for (const auto& entry : fs::directory_iterator(content / "Levels"))
    if (entry.path().extension() == ".json") levels.push_back("Levels/" + entry.path().stem().string());
  std::sort(levels.begin(), levels.end());
  return levels;
}

// A copy of the content whose game configuration plays `level` at every index, so wins and
// losses alike lead back into it.
fs::path ContentPlayingOnly(const fs::path& bundled, const fs::path& folder, const std::string& level) {
  const fs::path content = folder / "content";
  fs::copy(bundled, content, fs::copy_options::recursive);
  const fs::path configFile = content / "Configs" / "GameConfig.json";
  nlohmann::json config = nlohmann::json::parse(std::ifstream(configFile), nullptr, true, true);
  config["BaseLevels"] = nlohmann::json::array();
  config["LoopLevels"] = nlohmann::json::array({level});
  config["isDebugMode"] = false;
  std::ofstream(configFile, std::ios::trunc) << config.dump(2);
  return content;
}

nlohmann::json Soak(const std::string& level, const SoakOptions& options) {
  engine::settings::TemporaryDataDirectory scratch;
  app::sim::SimOptions simOptions;
  simOptions.contentDirectory = ContentPlayingOnly(app::sim::SimRunner::BundledContentDirectory(), scratch.Path(), level);
  simOptions.dataDirectory = scratch.Path() / "data";
  simOptions.seed = options.seed;
  app::sim::SimRunner runner(simOptions);
  nlohmann::json report{{"level", level}};
  if (!runner.Boot()) {
    report["bootError"] = runner.LoadError();
    return report;
  }
  runner.World().System<engine::input::InputSystem>().SetSource(
      std::make_shared<app::soak::RandomInputSource>(options.seed));
  nlohmann::json rssMb = nlohmann::json::array();  // at every tenth of the run
  for (std::int64_t frame = 1; frame <= options.frames; ++frame) {
    runner.StepFrame();
    if (frame % (options.frames / 10 > 0 ? options.frames / 10 : 1) == 0) rssMb.push_back(StatusMegabytes("VmRSS"));
  }
  const app::sim::SimSummary summary = runner.Summary();
  int won = 0;
  for (const auto& completed : summary.levelsCompleted) won += completed.won ? 1 : 0;
  std::map<std::string, int> distinct;
  for (const std::string& error : summary.errors) ++distinct[error.substr(0, 200)];
  nlohmann::json errors = nlohmann::json::array();
  for (const auto& [text, count] : distinct) errors.push_back({{"count", count}, {"text", text}});
  report["frames"] = summary.framesRun;
  report["played"] = summary.levelsStarted.size();
  report["won"] = won;
  report["lost"] = static_cast<int>(summary.levelsCompleted.size()) - won;
  report["errorLines"] = summary.errors.size();
  report["errors"] = errors;
  report["rssMbByTenth"] = rssMb;
  report["peakRssMb"] = StatusMegabytes("VmHWM");
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--frames") options.frames = std::atoll(args[i + 1].c_str());
    else if (args[i] == "--seed") options.seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
    else if (args[i] == "--level") options.levels.push_back(args[i + 1]);
    else {
      std::cerr << "usage: coil-soak [--frames N] [--seed S] [--level Levels/Name]...\n";
      return 2;
    }
  }
  if (options.levels.empty()) options.levels = BundledLevels(app::sim::SimRunner::BundledContentDirectory());
  bool clean = true;
  for (const std::string& level : options.levels) {
    const nlohmann::json report = Soak(level, options);
    clean = clean && !report.contains("bootError") && report["errorLines"] == 0;
    std::cout << report.dump() << std::endl;
  }
  return clean ? 0 : 1;
}
