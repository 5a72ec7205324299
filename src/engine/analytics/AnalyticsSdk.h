#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/Event.h"
#include "engine/analytics/AnalyticsReport.h"

namespace engine::analytics {

// Stands in for the publisher's analytics SDK. Reports are appended as JSON lines to
// "analytics.jsonl" in the data directory, e.g.
//   {"event":"level_start","level":3,"time":"2026-01-31T12:00:00Z"}
//   {"event":"level_completed","level":3,"won":true,"time":"2026-01-31T12:01:10Z"}
// and kept in memory for tests. A report that cannot be written is logged and still kept.
class AnalyticsSdk {
 public:
  static constexpr const char* kReportFileName = "analytics.jsonl";

  // Raised once per world by its AnalyticsSystem, on the world's first frame with the system,
  // so components switched on at start-up hear it. Subscribers must unsubscribe when switched
  // off: the notification outlives every scene.
  static common::Event<>& Initialized();

  static void ReportLevelStart(std::int32_t levelIndex);
  static void ReportLevelCompleted(std::int32_t levelIndex, bool isWon);

  // Every report since start-up or the last Reset, in order.
  static const std::vector<AnalyticsReport>& Reports();
  static std::filesystem::path ReportFile();
  // Forgets the reports kept in memory (the file stays). Tests call it between cases.
  static void Reset();

 private:
  static std::vector<AnalyticsReport>& MutableReports();
  static void Record(const AnalyticsReport& report);
};

}  // namespace engine::analytics
