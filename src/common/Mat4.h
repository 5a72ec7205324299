#pragma once

#include <array>

#include "common/Quat.h"
#include "common/Vec3.h"

namespace common {

// A 4x4 matrix, column-major (element (row, col) at m[col * 4 + row]), acting on column vectors.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(const Vec3& t);
  static Mat4 Rotation(const Quat& q);
  static Mat4 Scaling(const Vec3& s);
  // Translation * Rotation * Scaling.
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  // Left-handed perspective projection to clip space with z in [-1, 1] (OpenGL).
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);

  float operator()(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float& operator()(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }

  Mat4 operator*(const Mat4& o) const;
  bool operator==(const Mat4&) const = default;

  Vec3 MultiplyPoint(const Vec3& p) const;   // with the perspective divide
  Vec3 MultiplyPoint3x4(const Vec3& p) const {  // affine: no divide
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 MultiplyVector(const Vec3& v) const;   // ignores translation

  Mat4 Inverse() const;  // a singular matrix inverts to the identity
  Mat4 Transposed() const;
  Vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace common
