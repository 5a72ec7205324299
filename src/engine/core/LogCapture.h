#pragma once

#include <cstddef>
#include <memory>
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
    // Points into the capture's kept texts: valid while the capture lives and is not cleared.
    std::string_view message;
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
  void Clear();

 private:
  std::string_view Keep(std::string_view message);
  // A copy of `message` in the kept texts' storage.
  std::string_view Store(std::string_view message);

  std::vector<Line> _lines;
  // Each distinct text once: a level that logs the same warning every few frames stores it
  // once and allocates nothing for the repeats. The texts are copied end to end into blocks
  // that never move, so the views stay valid; the first block is made with the capture, so
  // a run's first copy of a text allocates only once a block is full.
  std::vector<std::string_view> _texts;  // sorted
  std::vector<std::unique_ptr<char[]>> _blocks;
  std::size_t _blockUsed = 0;
  std::size_t _blockSize = 0;
  bool _quiet;
};

}  // namespace engine::core
