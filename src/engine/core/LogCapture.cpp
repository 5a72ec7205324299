#include "engine/core/LogCapture.h"

namespace engine::core {

namespace {
// Room for the lines of a whole headless run, so that a line logged mid-level does not grow the list.
constexpr std::size_t kReservedLines = 1024;
}  // namespace

LogCapture::LogCapture(bool quiet) : _quiet(quiet) {
  _lines.reserve(kReservedLines);
  Log::AddSink(this);
  if (_quiet) Log::PushQuiet();
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (_quiet) Log::PopQuiet();
}

void LogCapture::Write(LogLevel level, std::string_view message) { _lines.push_back({level, Keep(message)}); }

std::string_view LogCapture::Keep(std::string_view message) {
  auto found = _texts.find(message);
  if (found == _texts.end()) found = _texts.emplace(message).first;
  return *found;
}

void LogCapture::Clear() {
  _lines.clear();
  _texts.clear();
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : _lines)
    if (line.level == level) out.emplace_back(line.message);
  return out;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const auto& line : _lines)
    if (line.level == level && line.message.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine::core
