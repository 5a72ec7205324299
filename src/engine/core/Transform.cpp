#include "engine/core/Transform.h"

#include "common/BitwiseEqual.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::core {

using common::Mat4;
using common::Quat;
using common::Vec3;

Transform* Transform::Parent() const {
  SceneObject* parent = _owner.Parent();
  return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(const Vec3& position) {
  _localPosition = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  _localRotation = rotation.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
  _localScale = scale;
  MarkDirty();
}

void Transform::SetLocalPlacement(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  _localPosition = position;
  _localRotation = rotation.Normalized();
  _localScale = scale;
  MarkDirty();
}

void Transform::MarkDirty() {
  ++_version;
  if (!_watchersTold) {
    _watchersTold = true;
    NotifyWatchers();
  }
  // Invariant: below a dirty transform everything is dirty, so the walk can stop there. The
  // watchers below have heard of it already: a watcher refreshes what it watches when it
  // acts on the notice, and a transform is only clean once it was refreshed.
  if (_dirty) return;
  _dirty = true;
  for (SceneObject* child : _owner.Children()) {
    Transform& transform = child->GetTransform();
    if (!transform.SkippedByParentMoves()) transform.MarkDirty();
  }
}

bool Transform::SkippedByParentMoves() const {
  return _followsParentLazily && _firstWatcher == nullptr && _owner.Children().empty();
}

void Transform::CatchUpWithParent() const {
  if (_dirty || !_followsParentLazily) return;
  const Transform* parent = Parent();
  if (parent == nullptr || parent->Version() == _parentVersionSeen) return;
  // What the parent's move would have done to it (it has no watchers or children to tell,
  // or the move would have marked it).
  ++_version;
  _dirty = true;
}

void Transform::NotifyWatchers() const {
  for (PlacementWatcher* watcher = _firstWatcher; watcher != nullptr; watcher = watcher->_nextWatcher)
    watcher->PlacementChanged();
}

void Transform::AddWatcher(PlacementWatcher& watcher) {
  if (watcher._watching != nullptr) return;
  watcher._watching = this;
  watcher._nextWatcher = _firstWatcher;
  _firstWatcher = &watcher;
  _watchersTold = false;  // the newcomer hears of the next move
}

void Transform::RemoveWatcher(PlacementWatcher& watcher) {
  if (watcher._watching != this) return;
  for (PlacementWatcher** link = &_firstWatcher; *link != nullptr; link = &(*link)->_nextWatcher) {
    if (*link != &watcher) continue;
    *link = watcher._nextWatcher;
    break;
  }
  watcher._nextWatcher = nullptr;
  watcher._watching = nullptr;
}

namespace {

// Mat4::TRS(t, r, s), bit for bit. A rotation of exactly (+0, +0, +0, 1) turns the unit axes
// into themselves with +0 beside each 1, so only the scale's own products are left: the
// scaled axes are (s.x, 0 s.x, 0 s.x) and so on, signs of zero and NaNs included.
Mat4 LocalMatrix(const Vec3& t, const Quat& r, const Vec3& s) {
  if (!common::BitwiseEqual(r, Quat::Identity())) return Mat4::TRS(t, r, s);
  Mat4 local;
  local.m = {s.x,        0.0f * s.x, 0.0f * s.x, 0,  //
             0.0f * s.y, s.y,        0.0f * s.y, 0,  //
             0.0f * s.z, 0.0f * s.z, s.z,        0,  //
             t.x,        t.y,        t.z,        1};
  return local;
}

}  // namespace

void Transform::Refresh() const {
  CatchUpWithParent();
  if (!_dirty) return;
  const Transform* parent = Parent();
  // The parent's world values are read straight from it below, once it is up to date.
  if (parent != nullptr) parent->RefreshIfNeeded();
  // Objects that are only ever placed (a snake's body parts: hundreds, moved every frame)
  // take the parent's axes as they are; this gives exactly what the full product would.
  if (parent != nullptr && _localRotation == Quat::Identity() && _localScale == Vec3::One()) {
    const Mat4& parentToWorld = parent->_localToWorld;
    _localToWorld = parentToWorld;
    const Vec3 origin = parentToWorld.MultiplyPoint3x4(_localPosition);
    _localToWorld.m[12] = origin.x;
    _localToWorld.m[13] = origin.y;
    _localToWorld.m[14] = origin.z;
    _worldRotation = parent->_worldRotation;  // normalised already by the parent's own refresh
    _lossyScale = parent->_lossyScale;
    MarkRefreshed(parent);
    return;
  }
  const Mat4 local = LocalMatrix(_localPosition, _localRotation, _localScale);
  if (parent != nullptr) {
    _localToWorld = parent->_localToWorld * local;
    _worldRotation = (parent->_worldRotation * _localRotation).Normalized();
    _lossyScale = common::Scale(parent->_lossyScale, _localScale);
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
    _lossyScale = _localScale;
  }
  MarkRefreshed(parent);
}

void Transform::MarkRefreshed(const Transform* parent) const {
  _dirty = false;
  _watchersTold = false;  // the next move is news again
  _worldToLocalKnown = false;
  ++_version;
  _parentVersionSeen = parent != nullptr ? parent->_version : 0;
}

void Transform::WorldPlacement(Vec3& position, Quat& rotation, Vec3& lossyScale) const {
  RefreshIfNeeded();
  position = _localToWorld.GetTranslation();
  rotation = _worldRotation;
  lossyScale = _lossyScale;
}

void Transform::SetPosition(const Vec3& position) {
  const Transform* parent = Parent();
  SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
  const Transform* parent = Parent();
  SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::Forward() const { return Rotation() * Vec3::Forward(); }
Vec3 Transform::Up() const { return Rotation() * Vec3::Up(); }
Vec3 Transform::Right() const { return Rotation() * Vec3::Right(); }

const Mat4& Transform::WorldToLocal() const {
  const Mat4& localToWorld = LocalToWorld();
  if (!_worldToLocalKnown) {
    _worldToLocal = localToWorld.Inverse();
    _worldToLocalKnown = true;
  }
  return _worldToLocal;
}

Vec3 Transform::TransformPoint(const Vec3& localPoint) const { return LocalToWorld().MultiplyPoint3x4(localPoint); }

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
  return WorldToLocal().MultiplyPoint3x4(worldPoint);
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const { return Rotation() * localDirection; }

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
  return Rotation().Inverse() * worldDirection;
}

Vec3 Transform::TransformVector(const Vec3& localVector) const { return LocalToWorld().MultiplyVector(localVector); }

void Transform::Translate(const Vec3& delta, Space space) {
  const Vec3 worldDelta = space == Space::Self ? TransformDirection(delta) : delta;
  SetPosition(Position() + worldDelta);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  const Quat turn = Quat::Euler(eulerDegrees);
  if (space == Space::Self) {
    SetLocalRotation(_localRotation * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float angleDegrees, Space space) {
  const Quat turn = Quat::AngleAxis(angleDegrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(_localRotation * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 direction = worldTarget - Position();
  if (common::Normalize(direction) == Vec3::Zero()) return;
  SetRotation(Quat::LookRotation(direction, worldUp));
}

}  // namespace engine::core
