/*
 * Remembers where one box has been and answers where it is or will be at a given time. Observe
 * reads the collider into a ring of timed poses, PoseAt maps a later time back by whole periods
 * onto that ring, and Distance and Touches measure against the pose it returns. The times given to
 * Observe must not go backwards, because the search in PoseAt relies on their order.
 */
#include "app/autopilot/ObstacleTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace app::autopilot {

namespace {
// Enough samples for a period of ten seconds at 60 frames a second.
constexpr std::size_t kRingSize = 640;
}  // namespace

ObstacleTrack::ObstacleTrack(engine::core::Handle<engine::physics::BoxCollider> collider, float period,
                             std::string name)
    : _collider(std::move(collider)), _period(period), _name(std::move(name)) {
  _samples.resize(IsAnimated() ? kRingSize : 1);
}

ObstacleTrack::Pose ObstacleTrack::ReadPose() const {
  const engine::physics::BoxCollider& box = *_collider;
  const engine::core::Transform& transform = box.GetTransform();
  const common::Vec3 scale = transform.LossyScale();
  Pose pose;
  pose.centre = transform.TransformPoint(box.Centre());
  pose.toLocal = transform.Rotation().Inverse();
  pose.halfSize = {std::abs(box.Size().x * scale.x) * 0.5f, std::abs(box.Size().y * scale.y) * 0.5f,
                   std::abs(box.Size().z * scale.z) * 0.5f};
  return pose;
}

void ObstacleTrack::Observe(double now) {
  if (IsGone()) return;
  const Pose pose = ReadPose();
  // No turn of the box reaches beyond its half diagonal, which is at most the square root of 3
  // times the longest half side: 1.73 for a cube with half sides of 1.
  const float reach = std::max({pose.halfSize.x, pose.halfSize.y, pose.halfSize.z}) * 1.7321f;
  _minZ = std::min(_minZ, pose.centre.z - reach);
  _maxZ = std::max(_maxZ, pose.centre.z + reach);
  if (!IsAnimated()) {
    _samples[0] = {now, pose};
    _count = 1;
    return;
  }
  // Once the ring is full this is the oldest slot, so it is overwritten and `_oldest` moves on.
  const std::size_t slot = (_oldest + _count) % _samples.size();
  _samples[slot] = {now, pose};
  if (_count < _samples.size()) {
    ++_count;
  } else {
    _oldest = (_oldest + 1) % _samples.size();
  }
}

const ObstacleTrack::Pose& ObstacleTrack::PoseAt(double time) const {
  const std::size_t newest = (_oldest + _count - 1) % _samples.size();
  if (!IsAnimated() || _count < 2) return _samples[newest].pose;
  const double latest = _samples[newest].time;
  double past = time;
  // Goes back by the fewest whole periods that reach the record: with period 2, latest 10 and time
  // 13, ceil(1.5) = 2 periods give 9. The small subtraction keeps a time exactly one period on
  // from rounding up to two.
  if (past > latest) past -= _period * std::ceil((past - latest) / _period - 1e-9);
  if (past < _samples[_oldest].time) return _samples[newest].pose;
  // Samples are in time order around the ring: find the nearest by bisection.
  std::size_t low = 0;
  std::size_t high = _count - 1;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (_samples[(_oldest + middle) % _samples.size()].time < past - 1e-6) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return _samples[(_oldest + low) % _samples.size()].pose;
}

float ObstacleTrack::Distance(const common::Vec3& point, double time) const {
  if (_count == 0) return 1.0e9f;
  const Pose& pose = PoseAt(time);
  const common::Vec3 local = pose.toLocal * (point - pose.centre);
  const float dx = std::max(std::abs(local.x) - pose.halfSize.x, 0.0f);
  const float dy = std::max(std::abs(local.y) - pose.halfSize.y, 0.0f);
  const float dz = std::max(std::abs(local.z) - pose.halfSize.z, 0.0f);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool ObstacleTrack::Touches(const common::Vec3& point, float radius, double time) const {
  return Distance(point, time) < radius;
}

}  // namespace app::autopilot
