#pragma once

#include <string_view>

#include "game/infrastructure/IService.h"

namespace engine::core {
class World;
}

namespace game::infrastructure {

// Reloads the game from its first scene. Nothing in the game calls it yet; it is kept for the
// designers' tools.
class SceneMangerService : public IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::SceneMangerService";

  explicit SceneMangerService(engine::core::World& world) : _world(world) {}

  void Init() override {}
  // Replaces the current scene with the scene of build index 0.
  void ReloadScene();

 private:
  engine::core::World& _world;
};

}  // namespace game::infrastructure
