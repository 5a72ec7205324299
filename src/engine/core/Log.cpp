/*
 * Hands each message to the registered sinks in the order they were added, then prints warnings
 * and errors to standard error while the quiet depth is zero. The sink list and the depth are
 * statics shared by all callers, without locking. Sinks are held as raw pointers and not owned, so
 * a sink must be removed before it is destroyed.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine::core {

namespace {
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}
}  // namespace

std::vector<ILogSink*>& Log::Sinks() {
  static std::vector<ILogSink*> sinks;
  return sinks;
}

int& Log::QuietDepth() {
  static int depth = 0;
  return depth;
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  // Copy: a sink may remove itself while being written to.
  auto& sinks = Sinks();
  for (std::size_t i = 0; i < sinks.size(); ++i) sinks[i]->Write(level, message);
  if (level != LogLevel::Info && QuietDepth() == 0) {
    // The view need not end in a null character, so the precision limits what is read.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
}

void Log::AddSink(ILogSink* sink) { Sinks().push_back(sink); }

void Log::RemoveSink(ILogSink* sink) {
  auto& sinks = Sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

// Requests nest: after two pushes, it takes two pops to bring the depth back to zero.
void Log::PushQuiet() { ++QuietDepth(); }
void Log::PopQuiet() { --QuietDepth(); }

}  // namespace engine::core
