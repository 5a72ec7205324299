#include "engine/core/LogCapture.h"

#include <algorithm>
#include <cstring>

namespace engine::core {

namespace {
// Room for the lines of a whole headless run, so that a line logged mid-level does not grow the list.
constexpr std::size_t kReservedLines = 1024;
// Room for the distinct texts of a run: a few dozen warnings of a line or two each.
constexpr std::size_t kReservedTexts = 256;
constexpr std::size_t kTextBlockSize = 16 * 1024;
constexpr std::size_t kReservedBlocks = 16;
}  // namespace

LogCapture::LogCapture(bool quiet) : _quiet(quiet) {
  _lines.reserve(kReservedLines);
  _texts.reserve(kReservedTexts);
  _blocks.reserve(kReservedBlocks);
  // Not zeroed: a block's pages are touched as texts fill it.
  _blocks.push_back(std::unique_ptr<char[]>(new char[kTextBlockSize]));
  _blockSize = kTextBlockSize;
  Log::AddSink(this);
  if (_quiet) Log::PushQuiet();
}

LogCapture::~LogCapture() {
  Log::RemoveSink(this);
  if (_quiet) Log::PopQuiet();
}

void LogCapture::Write(LogLevel level, std::string_view message) { _lines.push_back({level, Keep(message)}); }

std::string_view LogCapture::Keep(std::string_view message) {
  const auto found = std::lower_bound(_texts.begin(), _texts.end(), message);
  if (found != _texts.end() && *found == message) return *found;
  const std::string_view kept = Store(message);
  _texts.insert(found, kept);
  return kept;
}

std::string_view LogCapture::Store(std::string_view message) {
  if (_blockSize - _blockUsed < message.size()) {
    // A text longer than a block gets a block of its own size.
    _blockSize = std::max(kTextBlockSize, message.size());
    _blocks.push_back(std::unique_ptr<char[]>(new char[_blockSize]));
    _blockUsed = 0;
  }
  char* at = _blocks.back().get() + _blockUsed;
  if (!message.empty()) std::memcpy(at, message.data(), message.size());
  _blockUsed += message.size();
  return {at, message.size()};
}

void LogCapture::Clear() {
  _lines.clear();
  _texts.clear();
  // The first block stays for the texts to come; the lines that pointed into the others are gone.
  _blocks.resize(1);
  _blockSize = kTextBlockSize;
  _blockUsed = 0;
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
