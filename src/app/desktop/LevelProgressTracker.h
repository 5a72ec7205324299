#pragma once

#include <optional>

#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine::core {
class World;
}

namespace app::desktop {

// How far the player's snake has come from where it started toward the level's finish
// volume, for the progress bar. Both are looked up in the world (and again after a level
// change destroyed them); a level without either simply has no progress.
class LevelProgressTracker {
 public:
  // Frames between two searches while something is missing, so a level without a finish
  // does not cost a scene walk every frame.
  static constexpr int kSearchInterval = 30;

  void Update(const engine::core::World& world);
  // 0 at the start, 1 at (or past) the finish; nothing without a snake and a finish.
  std::optional<float> Progress() const { return _progress; }
  engine::core::SceneObject* Player() const { return _player.Get(); }
  engine::core::SceneObject* Finish() const { return _finish.Get(); }

  // The player's root object: the object of the first switched-on player SnakeController;
  // without one, the first active object on the snake layer with "Player" in its name, else
  // the first active object on the snake layer.
  static engine::core::SceneObject* FindPlayer(const engine::core::World& world);
  // The finish volume: the level controller's finish trigger, else the first active object
  // named "Finish".
  static engine::core::SceneObject* FindFinish(const engine::core::World& world);

 private:
  void Search(const engine::core::World& world);

  engine::core::Handle<engine::core::SceneObject> _player;
  engine::core::Handle<engine::core::SceneObject> _finish;
  common::Vec3 _start;
  std::optional<float> _progress;
  int _framesUntilSearch = 0;
};

}  // namespace app::desktop
