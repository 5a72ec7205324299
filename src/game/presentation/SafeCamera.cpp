#include "game/presentation/SafeCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/LayerType.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::presentation {

namespace {

using common::Vec3;

// How far below the head a road still counts as under it (units).
constexpr float kRoadProbe = 3.0f;
// The head counts as falling once it is this far below the last road (units).
constexpr float kFallDrop = 0.75f;
// The point the scenery test starts from, above the head (units).
constexpr float kAboveHead = 1.0f;

constexpr common::LayerMask kGround = common::MaskOf(common::LayerType::Ground);

// Aim from `from` at `target`, tilted up where it would look down more steeply than `limit`.
common::Quat LookDownAt(const Vec3& from, const Vec3& target, float limitDegrees) {
  Vec3 toTarget = target - from;
  const float flat = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
  const float maxDrop = std::tan(limitDegrees * std::numbers::pi_v<float> / 180.0f) * std::max(flat, 1e-3f);
  if (flat < 1e-3f) toTarget = {0, 0, 1};  // straight above: look ahead instead
  toTarget.y = std::max(toTarget.y, -maxDrop);
  return common::Quat::LookRotation(common::Normalize(toTarget), Vec3::Up());
}

}  // namespace

void SafeCamera::Reset() {
  _lastRoadHeight.reset();
  _falling = false;
}

void SafeCamera::TrackRoad(const Vec3& head, engine::physics::PhysicsWorld& physics) {
  engine::physics::RayHit hit;
  if (physics.CastRay(head + Vec3::Up() * kAboveHead, Vec3{0, -1, 0}, kAboveHead + kRoadProbe, kGround, hit,
                      engine::physics::TriggerRule::Ignore)) {
    _lastRoadHeight = hit.point.y;
    _falling = false;
  } else if (_lastRoadHeight) {
    _falling = head.y < *_lastRoadHeight - kFallDrop;
  }
}

SafeCamera::Pose SafeCamera::Update(const Pose& game, const std::optional<Vec3>& head,
                                    const std::optional<float>& waterHeight, engine::physics::PhysicsWorld* physics) {
  Pose pose = game;
  if (head && physics != nullptr) TrackRoad(*head, *physics);

  float floor = -1e30f;
  if (waterHeight) floor = *waterHeight + kWaterClearance;
  if (_falling && _lastRoadHeight) floor = std::max(floor, *_lastRoadHeight + kFallHeight);
  if (pose.position.y < floor) pose.position.y = floor;
  if (_falling && head) pose.rotation = LookDownAt(pose.position, *head, kFallPitchLimit);

  // The snake is always in the open, so the line from above it to the camera shows whether
  // the camera went into a block.
  if (head && physics != nullptr && !_falling) {
    const Vec3 start = *head + Vec3::Up() * kAboveHead;
    const Vec3 toCamera = pose.position - start;
    const float distance = toCamera.Magnitude();
    engine::physics::RayHit hit;
    if (distance > 1e-3f && physics->CastRay(start, toCamera, distance, kGround, hit, engine::physics::TriggerRule::Ignore)) {
      pose.position = start + common::Normalize(toCamera) * std::max(hit.distance - kSceneryClearance, 0.0f);
      pose.position.y = std::max(pose.position.y, floor);
    }
  }
  return pose;
}

}  // namespace game::presentation
