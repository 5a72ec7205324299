#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine::input {

class ScriptedInputSource;

// Reads a scripted input timeline from JSON (comments allowed) into a source. The first
// problem found stops the reading and is described as "<file>: <JSON path>: <problem>"
// (the JSON path a JSON Pointer such as "/events/3/press", left out for the whole file).
class ScriptedTimelineParser {
 public:
  // Longer timelines are refused; a drag counts as one event however long it lasts.
  static constexpr std::size_t kMaxEvents = 1u << 20;
  // Frames and drag lengths go up to this (a drag's last frame stays within an int).
  static constexpr int kMaxFrame = 1073741823;

  static bool Parse(std::string_view text, std::string_view fileName, ScriptedInputSource& out,
                    std::string& outError);
  // The same for a document already parsed.
  static bool Read(const nlohmann::json& root, std::string_view fileName, ScriptedInputSource& out,
                   std::string& outError);
};

}  // namespace engine::input
