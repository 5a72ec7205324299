/*
 * Writes a recorded run as one line of JSON and reads it back. Load checks each field before
 * taking it and stops at the first problem, so a caller gets either a complete recording or none
 * with a message.
 */
#include "app/sim/Recording.h"

#include <fstream>

namespace app::sim {

nlohmann::json Recording::ToJson() const {
  return {{"recording", kFormatVersion},
          {"levelIndex", levelIndex},
          {"contentFingerprint", contentFingerprint},
          {"steps", steps},
          {"timeline", timeline}};
}

bool Recording::Save(const std::filesystem::path& file, std::string& outError) const {
  std::ofstream out(file, std::ios::out | std::ios::trunc);
  out << ToJson().dump() << '\n';
  // A file that did not open leaves the stream failed and the write does nothing, so this one test
  // covers that case too.
  if (!out) {
    outError = file.string() + ": the recording cannot be written";
    return false;
  }
  return true;
}

std::optional<Recording> Recording::Load(const std::filesystem::path& file, std::string& outError) {
  std::ifstream in(file);
  if (!in) {
    outError = file.string() + ": the recording cannot be read";
    return std::nullopt;
  }
  // Parsing without exceptions gives a discarded value for broken JSON, refused below.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  // Sets the message and yields the empty result, so each check can report and return in one
  // statement.
  const auto problem = [&](const std::string& what) {
    outError = file.string() + ": " + what;
    return std::nullopt;
  };
  if (json.is_discarded() || !json.is_object()) return problem("not a recording (expected a JSON object)");
  // The key is tested before it is read, here and below: indexing a const JSON object by a missing
  // key is undefined.
  if (!json.contains("recording") || json["recording"] != kFormatVersion)
    return problem("not a recording of format " + std::to_string(kFormatVersion) + " (\"recording\": " +
                   std::to_string(kFormatVersion) + ")");
  Recording recording;
  if (!json.contains("levelIndex") || !json["levelIndex"].is_number_integer() || json["levelIndex"] < 0)
    return problem("/levelIndex: expected a level index (a whole number from 0)");
  recording.levelIndex = json["levelIndex"].get<std::int32_t>();
  if (!json.contains("contentFingerprint") || !json["contentFingerprint"].is_string())
    return problem("/contentFingerprint: expected the content's fingerprint as text");
  recording.contentFingerprint = json["contentFingerprint"].get<std::string>();
  if (!json.contains("steps") || !json["steps"].is_array()) return problem("/steps: expected a list of frame steps");
  // The index in the message counts from 0 while frames count from 1: a zero step for frame 3 is
  // reported as /steps/2. An empty list passes.
  for (std::size_t i = 0; i < json["steps"].size(); ++i) {
    const nlohmann::json& step = json["steps"][i];
    if (!step.is_number() || step.get<double>() <= 0.0)
      return problem("/steps/" + std::to_string(i) + ": expected a frame step in seconds above 0");
    recording.steps.push_back(step.get<float>());
  }
  if (!json.contains("timeline") || !json["timeline"].is_object())
    return problem("/timeline: expected a scripted input timeline");
  recording.timeline = json["timeline"];
  return recording;
}

}  // namespace app::sim
