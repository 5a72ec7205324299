/*
 * Supplies the vector arithmetic, products and projections for 3D work, all inline. Operators and
 * free functions return new vectors; only the compound assignments and the non-const index change
 * one in place. The helpers that divide by a vector's length test it first and fall back to a
 * fixed answer, while the plain division operators do not test their divisor.
 */
#pragma once

#include <cmath>

namespace common {

// A 3-vector of 32-bit floats. World axes: x right, y up, z forward (left-handed).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;

  // An index other than 0 or 1 gives z, so a wrong index goes unnoticed.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Enough for comparing lengths, and it saves the square root.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Order matters: Cross(Right, Up) is (0, 0, 1), which is Forward, and swapping the two gives Back.
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Component-wise product.
constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

inline float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }

// t is not clamped: with a.x = 2 and b.x = 4, t = 1.5 gives x = 5, beyond b.
constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Vectors this short normalise to zero rather than to noise.
inline constexpr float kNormalizeEpsilon = 0.00001f;

inline Vec3 Normalize(const Vec3& v) {
  const float length = v.Magnitude();
  // A NaN length also fails this test and gives zero.
  return length > kNormalizeEpsilon ? v / length : Vec3::Zero();
}

// Projection of v onto the plane through the origin with the given normal.
inline Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
  const float sqr = planeNormal.SqrMagnitude();
  if (sqr < 1e-12f) return v;
  // Dividing by the squared length lets the normal have any length: v (3, 4, 0) and normal (0, 2,
  // 0) give 8 / 4 = 2, so (0, 4, 0) is taken off and (3, 0, 0) is left.
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

inline Vec3 Project(const Vec3& v, const Vec3& onNormal) {
  const float sqr = onNormal.SqrMagnitude();
  // Below a length of about 1e-6 there is no usable direction to project onto.
  if (sqr < 1e-12f) return Vec3::Zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

}  // namespace common
