/*
 * Steps a routine's coroutine once; pendingWait is zeroed first, so the previous step's wait is
 * not reported again.
 */
#include "engine/routines/Routine.h"

namespace engine::routines {

float Routine::Resume() {
  if (Done()) return -1.0f;
  _handle.promise().pendingWait = 0.0f;
  _handle.resume();
  if (_handle.done()) {
    if (auto error = std::exchange(_handle.promise().error, nullptr)) std::rethrow_exception(error);
    return -1.0f;
  }
  return _handle.promise().pendingWait;
}

}  // namespace engine::routines
