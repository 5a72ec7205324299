/*
 * Keeps level reports in memory and appends each as a JSON line to a file in the data directory.
 * Both report calls go through Record, which stores the report, formats it into a stack buffer and
 * then appends it. The report list, the event and the cached file path are function-local statics
 * shared by all callers. They are used here without a lock, so calls must not overlap between
 * threads.
 */
#include "engine/analytics/AnalyticsSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/settings/DataDirectory.h"

namespace engine::analytics {

namespace {

// A line of the report file, written into `out` without allocating: {"event":...,"level":
// ...,["won":...,]"time":"..."} with the keys in that order, as the format above gives.
std::string_view ToJsonLine(const AnalyticsReport& report, std::span<char> out) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // gmtime_r fills the local struct instead of a shared static one, and gives UTC, which the Z in
  // the format promises.
  gmtime_r(&now, &utc);
  char time[32];
  std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
  const bool completed = report.kind == AnalyticsReport::Kind::LevelCompleted;
  const int length =
      completed ? std::snprintf(out.data(), out.size(), "{\"event\":\"level_completed\",\"level\":%d,\"won\":%s,\"time\":\"%s\"}\n",
                                static_cast<int>(report.levelIndex), report.isWon ? "true" : "false", time)
                : std::snprintf(out.data(), out.size(), "{\"event\":\"level_start\",\"level\":%d,\"time\":\"%s\"}\n",
                                static_cast<int>(report.levelIndex), time);
  // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
  // error. The clamp turns 200 for a 160-byte buffer into 159, leaving out the terminator; out
  // must not be empty.
  return {out.data(), static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(out.size()) - 1))};
}

// The report file of the data directory in use, made again only when that changes.
const std::filesystem::path& CurrentReportFile() {
  static std::filesystem::path directory;
  static std::filesystem::path file;
  const std::filesystem::path& current = settings::DataDirectory::Current();
  // The empty test covers the first call; afterwards the path is joined again only if the
  // directory's text differs.
  if (file.empty() || directory.native() != current.native()) {
    directory = current;
    file = current / AnalyticsSdk::kReportFileName;
  }
  return file;
}

// One write() per line with O_APPEND, so lines from two runs never interleave.
bool AppendLine(const std::filesystem::path& file, std::string_view line, std::string& outError) {
  std::error_code ec;
  // The error_code overload reports failure without throwing, and a directory that already exists
  // is no error.
  std::filesystem::create_directories(settings::DataDirectory::Current(), ec);
  if (ec) {
    outError = "could not create the directory of \"" + file.string() + "\": " + ec.message();
    return false;
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    outError = "could not open \"" + file.string() + "\": " + std::generic_category().message(errno);
    return false;
  }
  const ssize_t written = ::write(fd, line.data(), line.size());
  // Saved now because close() may overwrite errno before the message is built.
  const int writeErrno = errno;
  ::close(fd);
  // A partial write counts as failure too, though the bytes already written stay in the file.
  if (written != static_cast<ssize_t>(line.size())) {
    outError = "could not append to \"" + file.string() + "\": " +
               (written < 0 ? std::generic_category().message(writeErrno) : std::string("short write"));
    return false;
  }
  return true;
}

}  // namespace

common::Event<>& AnalyticsSdk::Initialized() {
  // Made on the first call, so it exists for whichever caller comes first.
  static common::Event<> initialized;
  return initialized;
}

std::vector<AnalyticsReport>& AnalyticsSdk::MutableReports() {
  // Room for a long session's reports, so that reporting in a frame allocates nothing.
  constexpr std::size_t kReportRoom = 1024;
  // Beyond the reserved count push_back reallocates, so callers should not keep references to
  // single reports.
  static std::vector<AnalyticsReport> reports = [] {
    std::vector<AnalyticsReport> room;
    room.reserve(kReportRoom);
    return room;
  }();
  return reports;
}

const std::vector<AnalyticsReport>& AnalyticsSdk::Reports() { return MutableReports(); }

std::filesystem::path AnalyticsSdk::ReportFile() { return CurrentReportFile(); }

// clear() keeps the vector's capacity, so the reserved room is still there afterwards.
void AnalyticsSdk::Reset() { MutableReports().clear(); }

void AnalyticsSdk::ReportLevelStart(std::int32_t levelIndex) {
  // The last value is only a filler: a start line has no "won" key.
  Record({AnalyticsReport::Kind::LevelStart, levelIndex, false});
}

void AnalyticsSdk::ReportLevelCompleted(std::int32_t levelIndex, bool isWon) {
  Record({AnalyticsReport::Kind::LevelCompleted, levelIndex, isWon});
}

void AnalyticsSdk::Record(const AnalyticsReport& report) {
  // Stored before the write, so a failed append cannot lose the copy in memory.
  MutableReports().push_back(report);
  // ToJsonLine returns a view into this buffer, so it must live until AppendLine is done.
  char line[160];
  std::string error;
  if (!AppendLine(CurrentReportFile(), ToJsonLine(report, line), error))
    core::Log::Error("Analytics report not written: " + error);
}

}  // namespace engine::analytics
