// Included first in every source of the web build: the C++20 library pieces that emscripten
// 3.1.6's libc++ 13 lacks, made of the compiler built-ins the later libraries use.
#pragma once
#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
