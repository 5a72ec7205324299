#pragma once

#include <string>
#include <typeinfo>

namespace engine::core {

// A readable class name for messages ("game::level::CollisionHandler"), not the compiler's
// mangled one.
std::string TypeName(const std::type_info& type);

}  // namespace engine::core
