#include "engine/core/LogCapture.h"

namespace engine::core {

LogCapture::LogCapture(bool quiet) : _quiet(quiet) {
  Log::AddSink(this);
  if (_quiet) Log::PushQuiet();
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (_quiet) Log::PopQuiet();
}

void LogCapture::Write(LogLevel level, std::string_view message) { _lines.push_back({level, std::string(message)}); }

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : _lines)
    if (line.level == level) out.push_back(line.message);
  return out;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (const auto& line : _lines)
    if (line.level == level && line.message.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine::core
