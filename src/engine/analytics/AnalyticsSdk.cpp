#include "engine/analytics/AnalyticsSdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/settings/DataDirectory.h"

namespace engine::analytics {

namespace {

std::string UtcTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string ToJsonLine(const AnalyticsReport& report) {
  nlohmann::ordered_json line;
  const bool completed = report.kind == AnalyticsReport::Kind::LevelCompleted;
  line["event"] = completed ? "level_completed" : "level_start";
  line["level"] = report.levelIndex;
  if (completed) line["won"] = report.isWon;
  line["time"] = UtcTime();
  return line.dump() + "\n";
}

// One write() per line with O_APPEND, so lines from two runs never interleave.
bool AppendLine(const std::filesystem::path& file, const std::string& line, std::string& outError) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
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
  const int writeErrno = errno;
  ::close(fd);
  if (written != static_cast<ssize_t>(line.size())) {
    outError = "could not append to \"" + file.string() + "\": " +
               (written < 0 ? std::generic_category().message(writeErrno) : std::string("short write"));
    return false;
  }
  return true;
}

}  // namespace

common::Event<>& AnalyticsSdk::Initialized() {
  static common::Event<> initialized;
  return initialized;
}

std::vector<AnalyticsReport>& AnalyticsSdk::MutableReports() {
  static std::vector<AnalyticsReport> reports;
  return reports;
}

const std::vector<AnalyticsReport>& AnalyticsSdk::Reports() { return MutableReports(); }

std::filesystem::path AnalyticsSdk::ReportFile() { return settings::DataDirectory::Path() / kReportFileName; }

void AnalyticsSdk::Reset() { MutableReports().clear(); }

void AnalyticsSdk::ReportLevelStart(std::int32_t levelIndex) {
  Record({AnalyticsReport::Kind::LevelStart, levelIndex, false});
}

void AnalyticsSdk::ReportLevelCompleted(std::int32_t levelIndex, bool isWon) {
  Record({AnalyticsReport::Kind::LevelCompleted, levelIndex, isWon});
}

void AnalyticsSdk::Record(const AnalyticsReport& report) {
  MutableReports().push_back(report);
  std::string error;
  if (!AppendLine(ReportFile(), ToJsonLine(report), error)) core::Log::Error("Analytics report not written: " + error);
}

}  // namespace engine::analytics
