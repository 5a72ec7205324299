/*
 * Builds, combines, applies and inverts 4x4 transforms stored by column. Vectors stand on the
 * right of a matrix, so in a product the right-hand factor acts first. The builders start from the
 * default identity and overwrite just the elements they need, or replace the whole array. A
 * projection relies on MultiplyPoint to divide by the w it produces.
 */
#include "common/Mat4.h"

#include <cmath>

#include "common/MathRules.h"

namespace common {

Mat4 Mat4::Translation(const Vec3& t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Rotation(const Quat& q) {
  const Vec3 right = q * Vec3::Right();
  const Vec3 up = q * Vec3::Up();
  const Vec3 forward = q * Vec3::Forward();
  Mat4 r;
  // Each group of four values is one column, the image of an axis, so the literal reads as the
  // transpose of the matrix on paper.
  r.m = {right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, 0, 0, 0, 1};
  return r;
}

Mat4 Mat4::Scaling(const Vec3& s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

// Writes the product out directly instead of multiplying three matrices. Each scale factor
// multiplies a whole rotated axis (a column), so scaling happens along the object's own axes
// before the rotation, and the translation is left unscaled.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
  const Vec3 right = q * Vec3::Right() * s.x;
  const Vec3 up = q * Vec3::Up() * s.y;
  const Vec3 forward = q * Vec3::Forward() * s.z;
  Mat4 r;
  r.m = {right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, t.x, t.y, t.z, 1};
  return r;
}

Mat4 Mat4::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  // The cotangent of half the vertical angle: 90 degrees gives 1, so a point with y equal to z
  // lands on the upper edge of clip space.
  const float f = 1.0f / std::tan(verticalFovDegrees * kDegToRad * 0.5f);
  Mat4 r;
  // The default identity has a 1 in the last element, which would add 1 to w; it must go so that w
  // is the view depth alone.
  r.m.fill(0.0f);
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // Left-handed: the camera looks down +z.
  r(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  // Together with the element above this maps the near plane to -1 and the far plane to 1 after
  // the divide. With planes 1 and 3 the two terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z
  // = 3 gives (6 - 3) / 3 = 1. The planes must differ.
  r(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
  // Copies view z into w, which makes the later divide shrink distant points.
  r(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Sums into a separate result, so both operands stay intact while they are still being read.
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
      r(row, c) = sum;
    }
  }
  return r;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
  const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // An affine matrix gives w = 1 and the divide changes nothing. When w is 0 the undivided
  // coordinates are returned.
  return w != 0.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

// Treats v as having w = 0, so the translation column drops out; scale still changes the length.
Vec3 Mat4::MultiplyVector(const Vec3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
  return r;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion (the classic 4x4 inverse).
  const auto& a = m;
  std::array<float, 16> inv{};
  // inv collects the adjugate in the same column layout as m: signed 3x3 determinants, already
  // transposed, that still need dividing by the determinant.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands the determinant along the first column of the source, reusing the first row of the
  // adjugate, so no further 3x3 determinants are needed.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute, not relative to the matrix's scale: a uniform scale of 0.001 has
  // determinant 1e-9 and is inverted, while 1e-7 gives 1e-21 and returns the identity.
  if (std::fabs(det) < 1e-20f) return Identity();
  Mat4 r;
  for (std::size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace common
