/*
 * Plain two-float arithmetic: the operators work on each component, return a new vector and leave
 * their operands unchanged.
 */
#pragma once

#include <cmath>

namespace common {

// A 2-vector of 32-bit floats (screen positions, texture coordinates).
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float inX, float inY) : x(inX), y(inY) {}

  static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // No check for zero is made, so the caller must rule out s == 0.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison without a tolerance; a NaN component makes a vector unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

}  // namespace common
