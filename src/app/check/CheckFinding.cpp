/*
 * Turns asset errors and log lines into findings of one shape, and findings back into a line or
 * JSON. FromLogLine splits a line into file, pointer and problem and hands them to From, which
 * puts each part through Message() on its own.
 */
#include "app/check/CheckFinding.h"

namespace app::check {

CheckFinding CheckFinding::From(Severity severity, const engine::assets::AssetError& error) {
  // Message() is where texts are made safe to print; the parts are taken back from it.
  CheckFinding finding;
  finding.severity = severity;
  finding.file = engine::assets::AssetError{"", "", error.file}.Message();
  finding.pointer = engine::assets::AssetError{"", "", error.jsonPath}.Message();
  finding.message = engine::assets::AssetError{"", "", error.problem}.Message();
  return finding;
}

CheckFinding CheckFinding::FromLogLine(Severity severity, const std::string& line) {
  engine::assets::AssetError error{"", "", line};
  const std::size_t fileEnd = line.find(".json: ");
  // The first space must be the one after the colon, so a sentence that merely mentions a file
  // stays whole as the message. "Levels/Level1.json: /children/0: problem" gives the file up to
  // .json, then the pointer /children/0, then "problem".
  if (fileEnd != std::string::npos && line.find(' ') > fileEnd) {
    error.file = line.substr(0, fileEnd + 5);
    std::string rest = line.substr(fileEnd + 7);
    if (rest.rfind('/', 0) == 0) {
      const std::size_t pointerEnd = rest.find(": ");
      if (pointerEnd != std::string::npos && rest.substr(0, pointerEnd).find(' ') == std::string::npos) {
        error.jsonPath = rest.substr(0, pointerEnd);
        rest = rest.substr(pointerEnd + 2);
      }
    }
    error.problem = rest;
  }
  return From(severity, error);
}

std::string CheckFinding::Line() const {
  std::string line = severity == Severity::Error ? "error: " : "warning: ";
  if (!file.empty()) line += file + ": ";
  if (!pointer.empty()) line += pointer + ": ";
  return line + message;
}

nlohmann::json CheckFinding::ToJson() const {
  return {{"severity", severity == Severity::Error ? "error" : "warning"},
          {"file", file},
          {"pointer", pointer},
          {"message", message}};
}

}  // namespace app::check
