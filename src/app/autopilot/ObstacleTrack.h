#pragma once

#include <string>
#include <vector>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"

namespace engine::physics {
class BoxCollider;
}

namespace app::autopilot {

// One box that cuts the snake, as the pilot has watched it. A still box is where it is; a
// moving or turning one repeats its motion every `period` seconds, so where it will be at a
// later time is where it was a whole number of periods before that time. The track keeps one
// period and a little of what it saw.
class ObstacleTrack {
 public:
  struct Pose {
    common::Vec3 centre;
    common::Quat toLocal;  // turns world offsets into the box's own axes
    common::Vec3 halfSize;
  };

  // `period` 0 means the box does not move.
  ObstacleTrack(engine::core::Handle<engine::physics::BoxCollider> collider, float period, std::string name);

  bool IsGone() const { return !_collider; }
  bool IsAnimated() const { return _period > 0.0f; }
  const std::string& Name() const { return _name; }

  // Reads where the box is now; call once a frame.
  void Observe(double now);
  // The box as it will be at `time` (now or later): the remembered pose one or more periods
  // earlier, or the latest one when the track has not seen a whole period yet.
  const Pose& PoseAt(double time) const;
  // How far `point` is from the box at `time` (0 inside it).
  float Distance(const common::Vec3& point, double time) const;
  // Whether a ball of `radius` at `point` touches the box at `time`.
  bool Touches(const common::Vec3& point, float radius, double time) const;
  // The z range that the box covered in what the track remembers, widened by its size.
  float MinZ() const { return _minZ; }
  float MaxZ() const { return _maxZ; }

 private:
  struct Sample {
    double time = 0.0;
    Pose pose;
  };

  Pose ReadPose() const;

  engine::core::Handle<engine::physics::BoxCollider> _collider;
  float _period;
  std::string _name;
  std::vector<Sample> _samples;  // a ring, oldest at _oldest
  std::size_t _oldest = 0;
  std::size_t _count = 0;
  float _minZ = 1.0e9f;
  float _maxZ = -1.0e9f;
};

}  // namespace app::autopilot
