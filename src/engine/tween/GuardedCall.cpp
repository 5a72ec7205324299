/*
 * Calls a callback if one is set and turns an exception into an error log entry, with its message
 * when it has one.
 */
#include "engine/tween/GuardedCall.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::tween {

void GuardedCall(const std::function<void()>& callback) noexcept {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    core::Log::Error(std::string("A tween callback failed: ") + e.what());
  } catch (...) {
    core::Log::Error("A tween callback failed");
  }
}

}  // namespace engine::tween
