#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::sim {

// A recorded run (docs/headless-runner.md): what the player did as a scripted input timeline
// (the format of docs/content.md), the step of every frame played, the level index the run
// started on and the fingerprint of the content it was played on. `coil --record` writes one;
// `coil-sim --replay` plays it back frame for frame.
struct Recording {
  static constexpr int kFormatVersion = 1;

  std::int32_t levelIndex = 0;
  std::string contentFingerprint;
  std::vector<float> steps;  // one per frame, frame 1 first
  nlohmann::json timeline = {{"events", nlohmann::json::array()}};

  nlohmann::json ToJson() const;
  bool Save(const std::filesystem::path& file, std::string& outError) const;
  // The recording in `file`, or none with a message naming the file and the problem.
  static std::optional<Recording> Load(const std::filesystem::path& file, std::string& outError);
};

}  // namespace app::sim
