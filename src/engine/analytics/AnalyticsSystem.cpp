/*
 * Raises the shared initialised event on the system's first stage run and logs a standard
 * exception from it instead of passing it on.
 */
#include "engine/analytics/AnalyticsSystem.h"

#include <exception>
#include <string>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Log.h"

namespace engine::analytics {

void AnalyticsSystem::RunStage(core::FrameStage) {
  if (_raised) return;
  // Set before raising, so a handler that throws does not cause another raise next frame.
  _raised = true;
  try {
    AnalyticsSdk::Initialized().Raise();
  } catch (const std::exception& e) {
    core::Log::Error(std::string("A handler of the analytics initialised notification failed: ") + e.what());
  }
}

}  // namespace engine::analytics
