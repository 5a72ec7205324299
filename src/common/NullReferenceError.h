#pragma once

#include <stdexcept>
#include <string>

namespace common {

// Raised when code uses a reference whose target is absent (never set, or destroyed).
class NullReferenceError : public std::runtime_error {
 public:
  explicit NullReferenceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace common
