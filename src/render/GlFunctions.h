#pragma once

#include <string>

namespace render {

// Loads the GL entry points for the current context. Call once after the context is made
// current; false with `error` filled when no usable GL 3.3 context is there.
class GlFunctions {
 public:
  static bool Load(std::string& error);
  // The GL version string of the current context, for logs.
  static std::string Version();
};

}  // namespace render
