#pragma once

#include <string>
#include <vector>

#include "common/Vec3.h"

namespace engine::animation {

// Which part of a child's local placement a track drives.
enum class ClipProperty {
  LocalPosition,
  LocalRotation,  // Euler degrees, interpolated as angles so a key can turn past 180
  LocalScale,
};

struct ClipKey {
  float time = 0.0f;
  common::Vec3 value;
};

// Keys of one property of one object, by its path below the animated object ("" for the
// animated object itself, "Model/Jaw" for a grandchild). Values between keys are linear and
// hold the first and last key's values outside them.
struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<ClipKey> keys;  // sorted by time

  common::Vec3 Sample(float time) const;
  // Whether Sample gives the same bits at every time: one key (or none), or keys that all
  // hold one finite value without a negative zero, which blending between them keeps exactly.
  bool HoldsOneValue() const;
};

// A call by name, at a time of the clip, of a method exposed by the components of the
// animated object.
struct ClipEvent {
  float time = 0.0f;
  std::string method;
};

// Animation of the local placement of the animated object and its children over `length`
// seconds, played once (holding the last pose) or looping.
class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // sorted by time

  // Time within the clip at `stateTime` seconds since the state began.
  float ClipTime(double stateTime) const;
  // Every track holds one value: the pose is the same at every clip time.
  bool HoldsOnePose() const;
};

}  // namespace engine::animation
