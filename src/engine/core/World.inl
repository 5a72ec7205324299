#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::core {

template <class F>
void World::Guarded(const Component& component, const char* what, F&& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of a component on \"" + component.Object().Name() + "\" failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of a component on \"" + component.Object().Name() + "\" failed");
  }
}

}  // namespace engine::core
