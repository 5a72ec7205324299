#pragma once

namespace common {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// +1 for x >= 0 (so Sign(0) is +1), -1 otherwise.
constexpr float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }

constexpr float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
constexpr int Clamp(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }
constexpr float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// 0 when a == b, otherwise where v lies between a and b, clamped to [0, 1].
constexpr float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// The largest integer not above x.
int FloorToInt(float x);

bool ApproximatelyEqual(float a, float b, float tolerance = 1e-5f);

}  // namespace common
