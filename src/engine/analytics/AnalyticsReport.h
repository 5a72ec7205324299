#pragma once

#include <cstdint>

namespace engine::analytics {

// One report sent to the publisher's analytics.
struct AnalyticsReport {
  enum class Kind { LevelStart, LevelCompleted };

  Kind kind = Kind::LevelStart;
  std::int32_t levelIndex = 0;
  bool isWon = false;  // LevelCompleted only

  bool operator==(const AnalyticsReport&) const = default;
};

}  // namespace engine::analytics
