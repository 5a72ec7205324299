#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace engine::assets {

// Reads and parses one data file; comments (// and /* */) are allowed.
class JsonFile {
 public:
  // The parsed document, or nullopt with `error` naming `displayName` and, for invalid JSON,
  // the line and column of the problem.
  static std::optional<nlohmann::json> Read(const std::filesystem::path& file, const std::string& displayName,
                                            AssetError& error);
  static std::optional<nlohmann::json> Parse(const std::string& text, const std::string& displayName,
                                             AssetError& error);
};

}  // namespace engine::assets
