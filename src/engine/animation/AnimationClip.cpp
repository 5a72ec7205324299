/*
 * Maps a state's running time to a time within the clip, blends a track's keys at that time, and
 * detects tracks and clips whose pose never changes.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "common/BitwiseEqual.h"

namespace engine::animation {

common::Vec3 ClipTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Time now lies strictly between the first and last keys, so a second key exists and the scan
  // ends at the last one at the latest.
  std::size_t next = 1;
  while (keys[next].time < time) ++next;
  const ClipKey& a = keys[next - 1];
  const ClipKey& b = keys[next];
  const float span = b.time - a.time;
  // Keys at 1 s and 3 s sampled at 1.5 s blend with factor 0.5 / 2 = 0.25.
  return span > 0.0f ? common::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

bool ClipTrack::HoldsOneValue() const {
  if (keys.size() <= 1) return true;
  const common::Vec3& first = keys.front().value;
  // An infinite value is ruled out because b - a would be NaN in the blend.
  for (float c : {first.x, first.y, first.z})
    if (!std::isfinite(c) || (std::signbit(c) && c == 0.0f)) return false;  // -0 + 0 gives +0
  return std::all_of(keys.begin(), keys.end(),
                     [&first](const ClipKey& key) { return common::BitwiseEqual(key.value, first); });
}

bool AnimationClip::HoldsOnePose() const {
  return std::all_of(tracks.begin(), tracks.end(), [](const ClipTrack& track) { return track.HoldsOneValue(); });
}

float AnimationClip::ClipTime(double stateTime) const {
  if (length <= 0.0f) return 0.0f;
  if (!loop) return stateTime >= length ? length : static_cast<float>(stateTime < 0.0 ? 0.0 : stateTime);
  double wrapped = std::fmod(stateTime, static_cast<double>(length));
  // fmod keeps the sign of the time: with length 2, -0.5 stays -0.5 and becomes 1.5 here.
  if (wrapped < 0.0) wrapped += length;
  return static_cast<float>(wrapped);
}

}  // namespace engine::animation
