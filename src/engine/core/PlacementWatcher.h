#pragma once

namespace engine::core {

class Transform;

// Told when the world placement of the transform it watches may have changed (the object or
// an ancestor moved, or the object changed parent) or when the object changed its layer.
// Lets a system that mirrors objects (the physics world) visit only what moved instead of
// scanning everything it mirrors.
//
// A transform keeps its watchers in an intrusive list: watching costs no allocation, and a
// watcher must stop watching (Transform::RemoveWatcher) before it goes away. A component
// watching its own object's transform always can: components go before their transform.
class PlacementWatcher {
 public:
  PlacementWatcher() = default;
  PlacementWatcher(const PlacementWatcher&) = delete;
  PlacementWatcher& operator=(const PlacementWatcher&) = delete;

  // Called from inside the move: it must only take note, never touch the scene.
  virtual void PlacementChanged() = 0;

 protected:
  ~PlacementWatcher() = default;

 private:
  friend class Transform;
  PlacementWatcher* _nextWatcher = nullptr;
  const Transform* _watching = nullptr;
};

}  // namespace engine::core
