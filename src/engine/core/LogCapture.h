#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::core {

// Records the log lines written while it exists. Tests read it; the headless runner reports it.
class LogCapture : public ILogSink {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };

  // With quiet set, warnings and errors are not echoed to standard error meanwhile.
  explicit LogCapture(bool quiet = true);
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view message) override;

  const std::vector<Line>& Lines() const { return _lines; }
  std::vector<std::string> Messages(LogLevel level) const;
  std::vector<std::string> Errors() const { return Messages(LogLevel::Error); }
  std::vector<std::string> Warnings() const { return Messages(LogLevel::Warning); }
  // How many lines of the level contain `text`.
  int Count(LogLevel level, std::string_view text) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<Line> _lines;
  bool _quiet;
};

}  // namespace engine::core
