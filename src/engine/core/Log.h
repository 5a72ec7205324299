#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

enum class LogLevel { Info, Warning, Error };

// Receives every line written to the engine's log.
class ILogSink {
 public:
  virtual ~ILogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The engine's log. Lines go to every registered sink and, unless a sink asked for quiet,
// warnings and errors are also printed to standard error. Single-threaded like the frame.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static void AddSink(ILogSink* sink);
  static void RemoveSink(ILogSink* sink);
  // While positive, standard error stays silent (tests that expect errors use it).
  static void PushQuiet();
  static void PopQuiet();

 private:
  static std::vector<ILogSink*>& Sinks();
  static int& QuietDepth();
};

}  // namespace engine::core
