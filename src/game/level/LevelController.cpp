/*
 * Turns contacts on two trigger relays into the end of the level. The game service is looked up
 * once, on creation, and both handlers use it from then on. They are subscribed each time the
 * component is switched on and removed when it is switched off, so a disabled controller ends
 * nothing. Both handlers first pass the other collider through the same layer test.
 */
#include "game/level/LevelController.h"

#include "common/LayerType.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/level/CollisionHandler.h"

namespace game::level {

void LevelController::DescribeFields(engine::assets::FieldList<LevelController>& fields) {
  fields.Field("deathTrigger", &LevelController::deathTrigger)
      .Required()
      .Field("finishTrigger", &LevelController::finishTrigger)
      .Required();
}

void LevelController::OnCreated() {
  _gameService = &infrastructure::ServicesHub::Container().Resolve<infrastructure::GameService>();
}

void LevelController::OnSwitchedOn() {
  // Both handles are used without a test, unlike in OnSwitchedOff: DescribeFields marks the two
  // fields as required.
  deathTrigger->OnEnter.Subscribe<&LevelController::DeathTriggerOnEnter>(this);
  finishTrigger->OnEnter.Subscribe<&LevelController::OnEnterFinish_Handler>(this);
}

void LevelController::OnSwitchedOff() {
  // The volumes may go first when the whole level is destroyed.
  if (CollisionHandler* death = deathTrigger.Get())
    death->OnEnter.Unsubscribe<&LevelController::DeathTriggerOnEnter>(this);
  if (CollisionHandler* finish = finishTrigger.Get())
    finish->OnEnter.Unsubscribe<&LevelController::OnEnterFinish_Handler>(this);
}

bool LevelController::IsSnake(const engine::physics::Collider& other) {
  return other.Object().Layer() == static_cast<int>(common::LayerType::Snake);
}

void LevelController::DeathTriggerOnEnter(engine::physics::Collider& other) {
  if (IsSnake(other)) _gameService->EndLevel(false);
}

void LevelController::OnEnterFinish_Handler(engine::physics::Collider& other) {
  if (IsSnake(other)) _gameService->EndLevel(true);
}

}  // namespace game::level
