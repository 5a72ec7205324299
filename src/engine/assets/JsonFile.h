#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace engine::assets {

// Reads and parses one data file; comments (// and /* */) are allowed. Every data file of
// the game (content, settings, input timelines) comes through here, so the limits below hold
// for all of them and nothing a file holds can crash or stall the reader.
class JsonFile {
 public:
  // Larger files are refused unread.
  static constexpr std::size_t kMaxFileBytes = 32u << 20;
  // Objects and arrays nested deeper are refused (walking a document recurses per level).
  static constexpr int kMaxDepth = 256;
  // Longer strings (keys included) are refused: names, paths and labels are short.
  static constexpr std::size_t kMaxStringBytes = 4096;

  // The parsed document, or nullopt with `error` naming `displayName` and the problem: a
  // file that is missing or not a regular file, too large, not UTF-8 text, invalid JSON (with
  // line and column), nested too deep, holding an overlong string or a key written twice in
  // one object (with its JSON pointer).
  static std::optional<nlohmann::json> Read(const std::filesystem::path& file, const std::string& displayName,
                                            AssetError& error);
  // The same for a file that ProblemWithFile has just found regular: it is not looked up
  // again. Should it have become something else meanwhile, it is refused as Read refuses it,
  // and a named pipe put in its place is not waited on.
  static std::optional<nlohmann::json> ReadRegularFile(const std::filesystem::path& file,
                                                       const std::string& displayName, AssetError& error);
  static std::optional<nlohmann::json> Parse(const std::string& text, const std::string& displayName,
                                             AssetError& error);

  // Why `file` cannot be read as a data file ("there is no such file", "it is a folder", ...),
  // or empty when it is a regular file. Never blocks (a named pipe is not opened).
  static std::string ProblemWithFile(const std::filesystem::path& file);
};

}  // namespace engine::assets
