#pragma once

#include <optional>

#include "common/Quat.h"
#include "common/Vec3.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace game::presentation {

// Where the drawn camera stands: the game's camera pose, kept out of trouble. The game's own
// camera is never moved; only the view the renderer draws from is.
//
// - When the snake leaves the road, the camera stops descending at a safe height above the
//   last road the snake stood on and looks down at the fall, never so steeply that the
//   horizon leaves the picture.
// - It never enters solid scenery: the line from just above the snake's head to the camera
//   is cast against the ground layer, and the camera stops short of what it meets.
// - It never goes below the water's surface.
class SafeCamera {
 public:
  struct Pose {
    common::Vec3 position;
    common::Quat rotation;
  };

  // Height above the last road the camera keeps during a fall (units).
  static constexpr float kFallHeight = 4.0f;
  // Least height above the water (units).
  static constexpr float kWaterClearance = 1.0f;
  // Distance kept from scenery the camera would otherwise enter (units).
  static constexpr float kSceneryClearance = 0.4f;
  // Steepest downward look during a fall (degrees below the horizon).
  static constexpr float kFallPitchLimit = 12.0f;

  // `head` is the player's head, when there is one; `waterHeight` the sea's surface, when the
  // level has one. Casts rays against the ground layer only.
  Pose Update(const Pose& game, const std::optional<common::Vec3>& head, const std::optional<float>& waterHeight,
              engine::physics::PhysicsWorld* physics);

  bool Falling() const { return _falling; }
  std::optional<float> LastRoadHeight() const { return _lastRoadHeight; }
  // Forgets the last road (a new level).
  void Reset();

 private:
  void TrackRoad(const common::Vec3& head, engine::physics::PhysicsWorld& physics);

  std::optional<float> _lastRoadHeight;
  bool _falling = false;
};

}  // namespace game::presentation
