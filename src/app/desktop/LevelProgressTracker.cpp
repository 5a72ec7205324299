/*
 * Measures how far along the straight line from start to finish the player has come. Update looks
 * up whichever of the two objects its handles no longer reach, then projects the player's position
 * onto that line. The start is not read from the level: it is where the player stood when a search
 * found it.
 */
#include "app/desktop/LevelProgressTracker.h"

#include <algorithm>
#include <string_view>

#include "common/LayerType.h"
#include "engine/core/World.h"
#include "game/level/CollisionHandler.h"
#include "game/level/LevelController.h"
#include "game/snake/control/SnakeController.h"

namespace app::desktop {

namespace {

using engine::core::SceneObject;

template <class Match>
SceneObject* FindDepthFirst(SceneObject& object, const Match& match) {
  // An inactive object hides its whole subtree from the search, even children that would match.
  if (!object.ActiveInHierarchy()) return nullptr;
  if (match(object)) return &object;
  for (SceneObject* child : object.Children())
    if (SceneObject* found = FindDepthFirst(*child, match)) return found;
  return nullptr;
}

template <class Match>
SceneObject* FindInWorld(const engine::core::World& world, const Match& match) {
  for (SceneObject* root : world.RootObjects())
    if (SceneObject* found = FindDepthFirst(*root, match)) return found;
  return nullptr;
}

bool OnSnakeLayer(const SceneObject& object) { return object.Layer() == static_cast<int>(common::LayerType::Snake); }

}  // namespace

// Each fallback walks the whole world again, so a weaker match early in the scene never beats a
// stronger one further on.
SceneObject* LevelProgressTracker::FindPlayer(const engine::core::World& world) {
  if (SceneObject* controlled = FindInWorld(world, [](const SceneObject& o) {
        const auto* controller = o.GetComponent<game::snake::control::SnakeController>();
        return controller != nullptr && controller->IsSwitchedOn() && controller->Type() == common::SnakeType::Player;
      }))
    return controlled;
  if (SceneObject* named = FindInWorld(world, [](const SceneObject& o) {
        return OnSnakeLayer(o) && o.Name().find("Player") != std::string::npos;
      }))
    return named;
  return FindInWorld(world, [](const SceneObject& o) { return OnSnakeLayer(o); });
}

SceneObject* LevelProgressTracker::FindFinish(const engine::core::World& world) {
  // The controller's trigger is taken without the active check that the search by name applies.
  if (const auto* level = world.FindComponent<game::level::LevelController>())
    if (game::level::CollisionHandler* finish = level->finishTrigger.Get()) return &finish->Object();
  return FindInWorld(world, [](const SceneObject& o) { return o.Name() == "Finish"; });
}

void LevelProgressTracker::Search(const engine::core::World& world) {
  if (!_player) {
    _player = FindPlayer(world);
    // Taken only when a new player is found, so later searches for a missing finish leave the
    // start alone.
    if (SceneObject* player = _player.Get()) _start = player->GetTransform().Position();
  }
  if (!_finish) _finish = FindFinish(world);
}

void LevelProgressTracker::Update(const engine::core::World& world) {
  // The countdown runs only while something is missing. It begins at 0, so the first Update
  // searches at once; after a search that leaves a gap, the next comes on the 30th Update.
  if ((!_player || !_finish) && --_framesUntilSearch <= 0) {
    _framesUntilSearch = kSearchInterval;
    Search(world);
  }
  SceneObject* player = _player.Get();
  SceneObject* finish = _finish.Get();
  if (player == nullptr || finish == nullptr) {
    _progress.reset();
    return;
  }
  const common::Vec3 route = finish->GetTransform().Position() - _start;
  const float length2 = common::Dot(route, route);
  // A finish within about 0.001 units of the start counts as reached, which also keeps the
  // division below away from zero.
  if (length2 <= 1e-6f) {
    _progress = 1.0f;
    return;
  }
  const common::Vec3 travelled = player->GetTransform().Position() - _start;
  // With a route of (0, 0, 100) and (3, 0, 25) travelled, this is 2500 / 10000 = 0.25: sideways
  // steps add nothing. Going back behind the start gives 0, running past the finish 1.
  _progress = std::clamp(common::Dot(travelled, route) / length2, 0.0f, 1.0f);
}

}  // namespace app::desktop
