#pragma once

#include <cstring>
#include <type_traits>

namespace common {

// The same bits: for values made of floats only (Vec3, Quat, plain records of them), where
// -0 and 0 differ and a NaN equals itself, so "the same inputs give the same result" holds.
template <class T>
bool BitwiseEqual(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0,
                "made of floats, without padding between them");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace common
