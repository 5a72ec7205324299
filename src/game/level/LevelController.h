#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::physics {
class Collider;
}
namespace game::infrastructure {
class GameService;
}

namespace game::level {

class CollisionHandler;

// Ends the level when a snake's head (an object on layer Snake) enters the level's finish
// volume (won) or its death volume (lost). Body parts, food and anything else change nothing.
// Every entry counts: a second one ends the level again.
class LevelController : public engine::core::Component {
 public:
  LevelController() = default;

  // Editor-set fields: "deathTrigger", "finishTrigger" (the relays on the two volumes; both
  // required).
  static void DescribeFields(engine::assets::FieldList<LevelController>& fields);

  // Editor-set.
  engine::core::Handle<CollisionHandler> deathTrigger;
  engine::core::Handle<CollisionHandler> finishTrigger;

 protected:
  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  static bool IsSnake(const engine::physics::Collider& other);
  void DeathTriggerOnEnter(engine::physics::Collider& other);
  void OnEnterFinish_Handler(engine::physics::Collider& other);

  infrastructure::GameService* _gameService = nullptr;
};

}  // namespace game::level
