#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine::core {
class World;
}
namespace game::snake::control {
class SnakeController;
}

namespace app::sim {

// Reports every snake seen in the run, one JSON object each, in the order they appeared:
// {"name", "type": "Player"|"Enemy", "alive", "nodeCount", "length", "nodeScaleMultiplier",
//  "headPosition": [x, y, z], "direction": [x, y, z], "headScale": [x, y, z]}.
// A snake whose controller is gone (it died) stays in the list with "alive": false and the
// last state it had; one whose object is gone too (its level was replaced) is dropped.
class SnakeStateTracker {
 public:
  void operator()(const engine::core::World& world, nlohmann::json& outSnakes);

 private:
  struct Seen {
    engine::core::Handle<engine::core::SceneObject> root;
    engine::core::Handle<game::snake::control::SnakeController> controller;
    nlohmann::json last;
  };

  void Discover(const engine::core::World& world);
  static nlohmann::json Describe(const game::snake::control::SnakeController& controller);

  std::vector<Seen> _seen;
  std::vector<game::snake::control::SnakeController*> _controllers;
};

}  // namespace app::sim
