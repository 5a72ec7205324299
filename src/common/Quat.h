#pragma once

#include "common/Vec3.h"

namespace common {

// A rotation quaternion (x, y, z, w). A rotation by angle t about the unit axis n is
// (n sin(t/2), cos(t/2)) and is applied to a vector as q v q^-1, so with the game's
// left-handed axes +90 degrees about up turns forward into right.
//
// Euler angles are in degrees and are applied about z first, then x, then y (roll,
// pitch, yaw): Euler(e) == AngleAxis(e.y, up) * AngleAxis(e.x, right) * AngleAxis(e.z, forward).
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

  static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by angleDegrees about axis (normalised here; a zero axis gives the identity).
  static Quat AngleAxis(float angleDegrees, const Vec3& axis);
  static Quat Euler(const Vec3& degrees);
  static Quat Euler(float xDegrees, float yDegrees, float zDegrees) { return Euler(Vec3{xDegrees, yDegrees, zDegrees}); }
  // The rotation whose forward axis is `forward` and whose up axis is as near `up` as possible.
  // A zero forward gives the identity.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  // The shortest rotation turning direction `from` onto `to`; the identity if either is zero.
  static Quat FromToRotation(const Vec3& from, const Vec3& to);

  constexpr bool operator==(const Quat&) const = default;

  Quat operator*(const Quat& o) const;
  // Turns a vector (inline: it runs for every collider, body part and ring point).
  Vec3 operator*(const Vec3& v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vec3 u{x, y, z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }

  Quat Inverse() const;
  Quat Normalized() const;
  Vec3 ToEuler() const;  // degrees, each in [0, 360)
};

float Dot(const Quat& a, const Quat& b);

// Normalised linear interpolation along the shorter arc, factor clamped to [0, 1].
Quat Blend(const Quat& a, const Quat& b, float t);
// Spherical interpolation along the shorter arc, factor clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

}  // namespace common
