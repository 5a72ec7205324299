#pragma once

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
  static bool Parse(std::string_view text, std::string_view fileName, ScriptedInputSource& out,
                    std::string& outError);
  // The same for a document already parsed.
  static bool Read(const nlohmann::json& root, std::string_view fileName, ScriptedInputSource& out,
                   std::string& outError);
};

}  // namespace engine::input
