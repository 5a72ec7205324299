#pragma once

#include <functional>

namespace engine::tween {

// Runs a tween callback; anything it throws is written to the error log and play goes on.
void GuardedCall(const std::function<void()>& callback) noexcept;

}  // namespace engine::tween
