#include "engine/animation/AnimationClip.h"

#include <cmath>

namespace engine::animation {

common::Vec3 ClipTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  std::size_t next = 1;
  while (keys[next].time < time) ++next;
  const ClipKey& a = keys[next - 1];
  const ClipKey& b = keys[next];
  const float span = b.time - a.time;
  return span > 0.0f ? common::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

float AnimationClip::ClipTime(double stateTime) const {
  if (length <= 0.0f) return 0.0f;
  if (!loop) return stateTime >= length ? length : static_cast<float>(stateTime < 0.0 ? 0.0 : stateTime);
  double wrapped = std::fmod(stateTime, static_cast<double>(length));
  if (wrapped < 0.0) wrapped += length;
  return static_cast<float>(wrapped);
}

}  // namespace engine::animation
