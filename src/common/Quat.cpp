/*
 * Creates, combines and interpolates rotations held as quaternions with w as the scalar part. In a
 * product the right-hand rotation acts first, and Euler and ToEuler share one axis order that must
 * change in both together. Directions or quaternions too short to normalise lead to the identity
 * instead of a division by zero. A quaternion and its negation are the same rotation, which the
 * interpolation and Angle both allow for.
 */
#include "common/Quat.h"

#include <algorithm>
#include <cmath>

#include "common/MathRules.h"

namespace common {

Quat Quat::AngleAxis(float angleDegrees, const Vec3& axis) {
  const Vec3 n = Normalize(axis);
  if (n == Vec3::Zero()) return Identity();
  const float half = angleDegrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

struct HalfTurn {
  float sin;
  float cos;
};

// The sine and cosine of half the angle, as AngleAxis takes them; a zero angle (most Euler
// turns are about one axis) needs no call: sin(+-0) is +-0 and cos(+-0) is 1.
HalfTurn HalfTurnOf(float angleDegrees) {
  const float half = angleDegrees * kDegToRad * 0.5f;
  if (half == 0.0f) return {half, 1.0f};
  return {std::sin(half), std::cos(half)};
}

}  // namespace

Quat Quat::Euler(const Vec3& degrees) {
  // AngleAxis about each unit axis, whose normalising leaves it exactly as it is: the same
  // products, so the same bits, without three square roots and nine divisions.
  const HalfTurn y = HalfTurnOf(degrees.y);
  const HalfTurn x = HalfTurnOf(degrees.x);
  const HalfTurn z = HalfTurnOf(degrees.z);
  // The products with 0 matter: a negative sine turns them into -0, which a plain 0 would not
  // reproduce bit for bit.
  const Quat aboutY{0.0f * y.sin, 1.0f * y.sin, 0.0f * y.sin, y.cos};
  const Quat aboutX{1.0f * x.sin, 0.0f * x.sin, 0.0f * x.sin, x.cos};
  const Quat aboutZ{0.0f * z.sin, 0.0f * z.sin, 1.0f * z.sin, z.cos};
  // Turns about z first, then x, then y.
  return aboutY * aboutX * aboutZ;
}

namespace {

// Rotation from an orthonormal basis given as the images of right, up and forward.
Quat FromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
  // Matrix columns are r, u, f: m[row][col].
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Each branch takes its square root from a component that is large enough to divide by; s is
  // four times that component. A half turn about x has trace -1 and m00 = 1, so the next branch
  // runs with s = 4 and gives x = 1, w = 0.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Vec3 AnyPerpendicular(const Vec3& v) {
  // Crossing with a nearly parallel axis would give almost zero, so a v lying mostly along x uses
  // up instead. Expects a unit v.
  const Vec3 other = std::fabs(v.x) < 0.9f ? Vec3::Right() : Vec3::Up();
  return Normalize(Cross(v, other));
}

}  // namespace

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = Normalize(forward);
  if (f == Vec3::Zero()) return Identity();
  Vec3 r = Normalize(Cross(up, f));
  // The cross product vanishes when up is zero or parallel to forward; any sideways axis then
  // completes the basis.
  if (r == Vec3::Zero()) r = AnyPerpendicular(f);
  // f and r are perpendicular unit vectors, so their cross product needs no normalising.
  const Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = Normalize(from);
  const Vec3 b = Normalize(to);
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  const float d = Dot(a, b);
  // For opposite directions both the cross product and 1 + d approach zero, leaving no axis, so
  // this returns a half turn (w = 0) about any perpendicular.
  if (d < -0.999999f) {
    const Vec3 axis = AnyPerpendicular(a);
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vec3 c = Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
  // quaternion up to scale. At 90 degrees both are 1 and normalise to about 0.7071, without any
  // trigonometry.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quat Quat::Inverse() const {
  const float n = x * x + y * y + z * z + w * w;
  if (n <= 0.0f) return Identity();
  // Dividing by the squared length makes this a true inverse for non-unit quaternions too; for a
  // unit one it is just the conjugate.
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
  const float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n <= kNormalizeEpsilon) return Identity();
  return {x / n, y / n, z / n, w / n};
}

namespace {
float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Rounding noise just below zero, such as -0.0001, has become 359.9999 by now; it is snapped to
  // 0 so that an unturned axis reads as 0.
  if (r >= 359.9995f) r = 0.0f;
  return r;
}
}  // namespace

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  const Quat q = Normalized();
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // With x near 90 degrees up or down, the y and z turns share an axis and cannot be told apart,
  // so z is set to 0 and y carries the whole turn. This also keeps the asin below within its
  // domain.
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX) * kRadToDeg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Blend(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // Flipping b when the dot product is negative blends along the shorter way round.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
              a.w + (b.w * sign - a.w) * t}
      .Normalized();
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  float cosTheta = Dot(a, b);
  Quat target = b;
  if (cosTheta < 0.0f) {
    cosTheta = -cosTheta;
    target = {-b.x, -b.y, -b.z, -b.w};
  }
  // Close to 1, sinTheta nears zero and the weights below would lose precision, while a straight
  // blend is nearly identical over so small an arc.
  if (cosTheta > 0.9995f) return Blend(a, target, t);
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quat{a.x * wa + target.x * wb, a.y * wa + target.y * wb, a.z * wa + target.z * wb,
              a.w * wa + target.w * wb}
      .Normalized();
}

float Angle(const Quat& a, const Quat& b) {
  // The absolute value makes q and -q compare as equal, and the cap stops rounding above 1 from
  // making acos return NaN. The identity against a 90 degree turn has dot 0.7071, so acos gives 45
  // degrees, doubled to 90.
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace common
