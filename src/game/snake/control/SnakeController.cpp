/*
 * Ties one snake's parts together: OnCreated builds model, view, movement, chase and input, and
 * the handlers subscribed in OnSwitchedOn turn sensor and collision events into calls on them. A
 * frame goes from input to the root position, the model's simulation, the view and last the
 * sensors, so what is drawn and sensed includes that frame's step. The player calls Init itself;
 * for an enemy OnCreated leaves it uncalled. Death arrives as an event from the model and ends
 * with this controller being destroyed.
 */
#include "game/snake/control/SnakeController.h"

#include "common/LayerType.h"
#include "common/MathRules.h"
#include "common/NullReferenceError.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/InputService.h"
#include "game/infrastructure/ResourcesService.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/level/CollisionHandler.h"
#include "game/level/TriggersSequence.h"
#include "game/snake/control/EatEnemySnakeBehaviour.h"
#include "game/snake/control/EnemySnakeFollow.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeTriggers.h"
#include "game/snake/movement/EnemyInputHandler.h"
#include "game/snake/movement/PathCreatorHandler.h"
#include "game/snake/movement/PlayerInputHandler.h"
#include "game/snake/movement/RotationMovement.h"

namespace game::snake::control {

using common::Vec3;
using infrastructure::ServicesHub;

void SnakeController::DescribeFields(engine::assets::FieldList<SnakeController>& fields) {
  fields.Field("_triggers", &SnakeController::_triggers)
      .Field("_collisionHandler", &SnakeController::_collisionHandler)
      .Field("_gameConfig", &SnakeController::_gameConfig)
      .Field("_snakeType", &SnakeController::_snakeType)
      .Field("_visualizeDeathByLength", &SnakeController::_visualizeDeathByLength);
}

SnakeController::SnakeController() = default;
// Defaulted here, below the includes, because deleting what the unique_ptr members hold needs the
// complete types.
SnakeController::~SnakeController() = default;

// The order matters: both branches read _gameConfig, and both input handlers are given the
// _movement made above them.
void SnakeController::OnCreated() {
  // The game configuration names the level templates, which hold the snakes: a snake template
  // cannot name it back without a loop, so by default a snake takes the one the game runs with.
  if (!_gameConfig) _gameConfig = ServicesHub::Container().Resolve<infrastructure::ResourcesService>().SharedGameConfig();
  _coroutineRunner = &ServicesHub::Container().Resolve<infrastructure::ICoroutineRunnerService>();
  // Shared ownership lets another snake's chase keep biting this body after this controller has
  // gone.
  _model = std::make_shared<model::SnakeModel>(GetTransform(), _coroutineRunner);
  _view = std::make_unique<view::SnakeView>(Object());
  _movement = std::make_shared<movement::SnakeMovement>();
  _enemyFollow = std::make_unique<EnemySnakeFollow>(*this);
  if (_snakeType == common::SnakeType::Player) {
    _inputHandler = std::make_unique<movement::PlayerInputHandler>(
        _movement, ServicesHub::Container().Resolve<infrastructure::InputService>(), GetWorld().Clock());
    _snakeConfig = _gameConfig->SnakeConfig();
    _movementConfig = _gameConfig->MovementConfig();
    Init();
  } else {
    // The path input always scales by the game's own movement record, even for an enemy
    // with records of its own.
    auto* path = GetComponent<movement::PathCreatorHandler>();
    // An enemy is steered by its path alone, so a missing handler stops creation here, with the
    // object's path in the message.
    if (path == nullptr) {
      throw common::NullReferenceError("The enemy snake \"" + Object().Path() +
                                       "\" has no PathCreatorHandler to crawl along");
    }
    _inputHandler =
        std::make_unique<movement::EnemyInputHandler>(_movement, Object(), *path, _gameConfig->MovementConfig());
  }
}

// Passes the stored records on to the parts, so _snakeConfig and _movementConfig have to be filled
// first. The movement receives the body's radius: a diameter of 0.8 gives 0.4.
void SnakeController::Init() {
  _model->Initialize(_snakeConfig);
  _movement->Initialize(Object(), _movementConfig, _snakeConfig.Diameter() * 0.5f);
  _view->Initialize(_snakeConfig);
  _triggers->Initialize();
}

// Only stores the records; Init is what hands them to the model, view and movement, so this call
// belongs before it.
void SnakeController::OverrideConfigs(const configs::SnakeConfig& snakeConfig,
                                      const configs::MovementConfig& movementConfig) {
  _snakeConfig = snakeConfig;
  _movementConfig = movementConfig;
}

void SnakeController::DisableInput() { _inputHandler->SetActive(false); }

// Each subscription here has its counterpart in OnSwitchedOff; a handler added to one needs adding
// to the other, or a switched-off snake would still be called.
void SnakeController::OnSwitchedOn() {
  if (!IsBuilt()) return;
  _triggers->OnTriggered.Subscribe<&SnakeController::OnTriggered_Handler>(this);
  _triggers->OnBehaviourChanged.Subscribe<&SnakeController::OnBehaviourChanged_Handler>(this);
  _triggers->OnFoodInsideArea.Subscribe<&SnakeController::OnFoodInsideArea_Handler>(this);
  _collisionHandler->OnEnter.Subscribe<&SnakeController::OnCollisionEnter_Handler>(this);
  _model->OnSnakeDeath.Subscribe<&SnakeController::OnSnakeDeath_Handler>(this);
}

void SnakeController::OnSwitchedOff() {
  if (!IsBuilt()) return;
  // The sensors and the relay may already be gone when the whole level goes.
  if (SnakeTriggers* triggers = _triggers.Get()) {
    triggers->OnTriggered.Unsubscribe<&SnakeController::OnTriggered_Handler>(this);
    triggers->OnBehaviourChanged.Unsubscribe<&SnakeController::OnBehaviourChanged_Handler>(this);
    triggers->OnFoodInsideArea.Unsubscribe<&SnakeController::OnFoodInsideArea_Handler>(this);
  }
  if (level::CollisionHandler* relay = _collisionHandler.Get())
    relay->OnEnter.Unsubscribe<&SnakeController::OnCollisionEnter_Handler>(this);
  _model->OnSnakeDeath.Unsubscribe<&SnakeController::OnSnakeDeath_Handler>(this);
  // The ride's completion is subscribed separately, when a ride starts, so it has to be dropped
  // separately: someone else may keep the ride alive and let it finish after this snake is
  // switched off.
  ForgetRide();
  _view->Dispose();
}

void SnakeController::OnFrame() {
  if (!IsBuilt()) return;
  Vec3 movement;
  // The step is applied before Simulate, so the simulation starts from the new head position.
  if (_inputHandler->HandleInput(movement)) ApplyMovement(movement);
  _model->Simulate(GetWorld().DeltaTime());
  // A body cut away completely this frame has no head left to draw or to sense from; the
  // controller goes at the end of the frame.
  if (_model->Nodes().empty()) return;
  _view->UpdateView(_model->Nodes(), _model->GetUpVector(), _model->NodesRevision());
  SnakeTriggers& triggers = *_triggers;
  triggers.UpdatePosition(GetTransform().Position());
  triggers.UpdateDirection(_model->Direction());
}

// The root transform is what accumulates movement: the step is added to it, and the model receives
// the resulting absolute position and not the step.
void SnakeController::ApplyMovement(const Vec3& movement) {
  engine::core::Transform& root = GetTransform();
  root.SetPosition(root.Position() + movement);
  _model->ApplyMovement(root.Position());
}

// The layer alone chooses the handler, and components are looked up afterwards. An object carrying
// a Food on some other layer is therefore not eaten, and layers not listed are ignored.
void SnakeController::OnCollisionEnter_Handler(engine::physics::Collider& other) {
  switch (static_cast<common::LayerType>(other.Object().Layer())) {
    case common::LayerType::InteractiveItems:
      HandleTrigger(other);
      break;
    case common::LayerType::Obstacles:
      HandleObstacles(other);
      break;
    case common::LayerType::Food:
      HandleEat(other);
      break;
    default:
      break;
  }
}

void SnakeController::HandleTrigger(engine::physics::Collider& other) {
  if (auto* sequence = other.Object().GetComponent<level::TriggersSequence>()) sequence->Execute(*_model, *_view);
}

void SnakeController::HandleObstacles(engine::physics::Collider& other) {
  // One index, found before anything changes, serves both the view's copy and the model's cut, so
  // the two divide the body at the same place.
  const int index = _model->FindPartIndex(&other.GetTransform());
  // The cut-off copy is made while the body is still whole, so it keeps its shape.
  _view->Slice(_model->Nodes(), index);
  _model->StartSlicing(index);
}

void SnakeController::HandleEat(engine::physics::Collider& other) {
  Food* food = other.Object().GetComponent<Food>();
  if (food == nullptr) return;
  // Growth is counted in the game's own spacing, also for an enemy with a shape of its own.
  const int count = common::FloorToInt(food->LengthEffect() / _gameConfig->SnakeConfig().NodesDistance());
  _model->AddNodes(count);
  _model->AddNodesEffect(food->GetScaleEffect());
  _movement->RemoveMovementModifier();
  // The item is switched off and not destroyed, so its object still exists after it has been
  // eaten.
  food->Object().SetActive(false);
}

void SnakeController::OnTriggered_Handler(std::shared_ptr<movement::ISnakeMovement> snakeMovement) {
  auto rotation = std::dynamic_pointer_cast<movement::RotationMovement>(snakeMovement);
  if (!rotation) return;
  _movement->SetMovementModifier(rotation);
  // The handler holds neither the movement nor the ride; only the last ride is listened to.
  ForgetRide();
  // Since ForgetRide has just run, the same ride reported twice in a row still ends up with one
  // subscription.
  rotation->OnComplete.Subscribe<&SnakeController::OnRideComplete_Handler>(this);
  _ride = rotation;
}

// The removal names no ride and clears whatever modifier is installed, so a superseded ride must
// not reach this handler: its late completion would stop the newer one.
void SnakeController::OnRideComplete_Handler() { _movement->RemoveMovementModifier(); }

// The ride may have expired already, which leaves nothing to unsubscribe from; after the reset a
// repeated call does nothing.
void SnakeController::ForgetRide() {
  if (auto ride = _ride.lock()) ride->OnComplete.Unsubscribe<&SnakeController::OnRideComplete_Handler>(this);
  _ride.reset();
}

// Other kinds of behaviour are dropped without effect. Initialize makes this snake the eater and
// has to precede Behave, whose chase comes back in through FollowEnemySnake.
void SnakeController::OnBehaviourChanged_Handler(std::shared_ptr<ISnakeBehaviour> snakeBehaviour) {
  auto eating = std::dynamic_pointer_cast<EatEnemySnakeBehaviour>(snakeBehaviour);
  if (!eating) return;
  eating->Initialize(*this);
  eating->Behave();
}

void SnakeController::FollowEnemySnake(int currentNode, SnakeController& enemySnake, int lastNode,
                                       EnemySnakeFollow::Finish callback) {
  // Without a chase object the call does nothing, and the callback is not run either.
  if (_enemyFollow) _enemyFollow->Follow(currentNode, enemySnake, lastNode, std::move(callback));
}

void SnakeController::OnFoodInsideArea_Handler(bool isShouldOpenMouth) {
  if (isShouldOpenMouth) {
    _view->OpenMouth();
  } else {
    _view->CloseMouth();
  }
}

void SnakeController::OnSnakeDeath_Handler(common::TriggerType triggerType) {
  // A death by width shows the failure whatever the setting; any other kind shows it only when
  // _visualizeDeathByLength is set.
  if (triggerType == common::TriggerType::Width || _visualizeDeathByLength) _view->StartFail();
  SnakeDied();
}

// Only a player's death ends the level. What is destroyed is this component and not its object, so
// a dead enemy's body can stay in the level and still be bitten.
void SnakeController::SnakeDied() {
  if (_snakeType == common::SnakeType::Player) {
    ServicesHub::Container().Resolve<infrastructure::GameService>().EndLevel(false);
  }
  GetWorld().Destroy(*this);
}

}  // namespace game::snake::control
