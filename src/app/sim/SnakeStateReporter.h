#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace engine::core {
class World;
}

namespace app::sim {

// Writes one JSON value per snake of the running level into `outSnakes` (an array), for the
// summary and the per-frame trace. The snakes' code provides it; without one the list stays empty.
using SnakeStateReporter = std::function<void(const engine::core::World& world, nlohmann::json& outSnakes)>;

}  // namespace app::sim
