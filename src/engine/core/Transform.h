#pragma once

#include "common/Mat4.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/PlacementWatcher.h"

namespace engine::core {

class SceneObject;

enum class Space { Self, World };

// Placement of a scene object relative to its parent. World values are cached and
// recomputed on demand after the object or one of its ancestors moved.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return _owner; }
  Transform* Parent() const;

  const common::Vec3& LocalPosition() const { return _localPosition; }
  const common::Quat& LocalRotation() const { return _localRotation; }
  const common::Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const common::Vec3& position);
  void SetLocalRotation(const common::Quat& rotation);
  void SetLocalScale(const common::Vec3& scale);
  void SetLocalPlacement(const common::Vec3& position, const common::Quat& rotation, const common::Vec3& scale);

  // The world values are read inline while they are up to date (most reads, every frame).
  common::Vec3 Position() const { return LocalToWorld().GetTranslation(); }
  common::Quat Rotation() const {
    RefreshIfNeeded();
    return _worldRotation;
  }
  // The overall world scale: the product of the local scales up the chain.
  common::Vec3 LossyScale() const {
    RefreshIfNeeded();
    return _lossyScale;
  }
  void SetPosition(const common::Vec3& position);
  void SetRotation(const common::Quat& rotation);
  void SetPositionAndRotation(const common::Vec3& position, const common::Quat& rotation);
  // Position(), Rotation() and LossyScale() at once (one look at the parent chain).
  void WorldPlacement(common::Vec3& position, common::Quat& rotation, common::Vec3& lossyScale) const;

  common::Vec3 Forward() const;
  common::Vec3 Up() const;
  common::Vec3 Right() const;

  const common::Mat4& LocalToWorld() const {
    RefreshIfNeeded();
    return _localToWorld;
  }
  // Kept until the placement changes: the children of a moving object ask for it one by one.
  const common::Mat4& WorldToLocal() const;

  common::Vec3 TransformPoint(const common::Vec3& localPoint) const;
  common::Vec3 InverseTransformPoint(const common::Vec3& worldPoint) const;
  common::Vec3 TransformDirection(const common::Vec3& localDirection) const;  // rotation only
  common::Vec3 InverseTransformDirection(const common::Vec3& worldDirection) const;
  common::Vec3 TransformVector(const common::Vec3& localVector) const;  // rotation and scale

  // Moves by `delta`, read in the object's own axes (Space::Self) or in world axes.
  void Translate(const common::Vec3& delta, Space space = Space::Self);
  // Turns by Euler angles in degrees about the object's own axes (Space::Self) or world axes.
  void Rotate(const common::Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const common::Vec3& axis, float angleDegrees, Space space = Space::Self);
  // Turns so that forward points at `worldTarget`.
  void LookAt(const common::Vec3& worldTarget, const common::Vec3& worldUp = common::Vec3::Up());

  // Bumped whenever the world placement may have changed; lets observers (colliders,
  // drawers) skip work for objects that stood still.
  unsigned Version() const {
    RefreshIfNeeded();
    return _version;
  }

  // Watchers hear of every change of the world placement (see PlacementWatcher). A watcher
  // watches one transform at a time; adding it twice, or removing one that does not watch
  // this transform, does nothing.
  void AddWatcher(PlacementWatcher& watcher);
  void RemoveWatcher(PlacementWatcher& watcher);

  // For an object whose owner places it and whose world placement is seldom read (a snake's
  // body part; hundreds hang under one moving object): its parent's moves stop marking it
  // one by one, and a read finds out from the parent's version instead. Every read answers
  // exactly as before. While it has watchers or children of its own it is marked as usual,
  // so that they hear of every move.
  void SetFollowsParentLazily(bool lazy) { _followsParentLazily = lazy; }
  bool FollowsParentLazily() const { return _followsParentLazily; }

 private:
  friend class SceneObject;
  void MarkDirty();
  // Whether a move of the parent skips this transform (SetFollowsParentLazily).
  bool SkippedByParentMoves() const;
  // Marks a lazy follower dirty when its parent moved since it was last refreshed.
  void CatchUpWithParent() const;
  void NotifyWatchers() const;
  void Refresh() const;
  // Refresh, skipped where it would find nothing to do: a clean transform that does not follow
  // its parent lazily (only a lazy follower has to look at its parent's version).
  void RefreshIfNeeded() const {
    if (_dirty || _followsParentLazily) Refresh();
  }
  void MarkRefreshed(const Transform* parent) const;

  SceneObject& _owner;
  common::Vec3 _localPosition;
  common::Quat _localRotation;
  common::Vec3 _localScale = common::Vec3::One();

  mutable bool _dirty = true;
  mutable common::Mat4 _localToWorld;
  mutable common::Quat _worldRotation;
  mutable common::Vec3 _lossyScale = common::Vec3::One();
  mutable common::Mat4 _worldToLocal;
  mutable bool _worldToLocalKnown = false;
  // The watchers have heard of the move that made this transform dirty: until it is
  // refreshed, further moves of it or its ancestors need not tell them again.
  mutable bool _watchersTold = false;
  mutable unsigned _version = 0;
  PlacementWatcher* _firstWatcher = nullptr;
  bool _followsParentLazily = false;
  // The parent's version when this transform was last refreshed.
  mutable unsigned _parentVersionSeen = 0;
};

}  // namespace engine::core
