#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::core {

template <class F>
bool World::Guarded(const Component& component, const char* what, F&& fn) noexcept {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of a component on \"" + component.Object().Name() + "\" failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of a component on \"" + component.Object().Name() + "\" failed");
  }
  return false;
}

}  // namespace engine::core
