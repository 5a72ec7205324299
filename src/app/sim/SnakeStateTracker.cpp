#include "app/sim/SnakeStateTracker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/view/SnakeHead.h"

namespace app::sim {

namespace {
nlohmann::json ToJson(const common::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

void SnakeStateTracker::Discover(const engine::core::World& world) {
  _controllers.clear();  // kept between frames: the trace asks every frame
  world.FindComponents(_controllers);
  for (game::snake::control::SnakeController* controller : _controllers) {
    const bool known = std::any_of(_seen.begin(), _seen.end(), [&](const Seen& s) { return s.controller.Get() == controller; });
    if (!known) _seen.push_back({&controller->Object(), controller, {}});
  }
}

nlohmann::json SnakeStateTracker::Describe(const game::snake::control::SnakeController& controller) {
  nlohmann::json state;
  state["name"] = controller.Object().Name();
  state["type"] = controller.Type() == common::SnakeType::Player ? "Player" : "Enemy";
  state["alive"] = !controller.IsBeingDestroyed();
  const game::snake::model::SnakeModel* model = controller.Model();
  const bool hasBody = model != nullptr && !model->Nodes().empty();
  state["nodeCount"] = model != nullptr ? model->Nodes().size() : 0;
  state["length"] = model != nullptr ? model->Length() : 0.0f;
  state["nodeScaleMultiplier"] = model != nullptr ? model->NodeScaleMultiplier() : 1.0f;
  state["headPosition"] = ToJson(controller.GetTransform().Position());
  state["direction"] = ToJson(hasBody ? model->Direction() : common::Vec3::Zero());
  const game::snake::view::SnakeHead* head = controller.View() != nullptr ? controller.View()->Head() : nullptr;
  state["headScale"] = ToJson(head != nullptr ? head->GetTransform().LossyScale() : common::Vec3::Zero());
  return state;
}

void SnakeStateTracker::operator()(const engine::core::World& world, nlohmann::json& outSnakes) {
  Discover(world);
  std::erase_if(_seen, [](const Seen& s) { return !s.root; });
  outSnakes = nlohmann::json::array();
  for (Seen& seen : _seen) {
    if (const game::snake::control::SnakeController* controller = seen.controller.Get()) {
      seen.last = Describe(*controller);
    } else {
      seen.last["alive"] = false;
    }
    outSnakes.push_back(seen.last);
  }
}

}  // namespace app::sim
