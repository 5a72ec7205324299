#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace app::check {

// One problem the content checker found: an error (the game cannot run it) or a warning (it
// runs but is almost certainly wrong), with the file, the JSON pointer and the message.
struct CheckFinding {
  enum class Severity { Warning, Error };

  Severity severity = Severity::Error;
  std::string file;     // "Levels/Level1.json", or empty when no single file is to blame
  std::string pointer;  // "/children/3/rotation/1", or empty for the whole file
  std::string message;

  static CheckFinding From(Severity severity, const engine::assets::AssetError& error);
  // A log line of the game ("Levels/Level1.json: /children/0: problem") split into its parts.
  static CheckFinding FromLogLine(Severity severity, const std::string& line);

  // "error: Levels/Level1.json: /children/3/rotation/1: 720 is outside the usual range ...".
  std::string Line() const;
  nlohmann::json ToJson() const;
  bool operator==(const CheckFinding&) const = default;
};

}  // namespace app::check
