/*
 * Assembles a playable miniature level in memory, so that swallowing can be tested without scene
 * files. The constructor fixes the clock, registers the coroutine service and loads the shared
 * config and head animation. MakeSnake then builds a snake from a SnakeSpec, turning it into shape
 * and movement records that hang on the snake itself. From there a test starts a swallow through
 * the eater's trigger hub, advances the world with Frames and reads the outcome from the node
 * count or the mouth flag.
 */
#include "EnemyWorldFixture.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/paths/PathComponent.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/configs/ConfigTypes.h"
#include "game/infrastructure/InfrastructureTypes.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/CollisionHandler.h"
#include "game/snake/control/SnakeFoodTrigger.h"
#include "game/snake/control/SnakeRotationTrigger.h"
#include "game/snake/control/SnakeTriggers.h"
#include "game/snake/control/EatEnemySnakeBehaviour.h"
#include "game/snake/movement/PathCreatorHandler.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeHeadAnimationEvents.h"

namespace enemytest {

using common::Vec3;
using engine::core::SceneObject;
using game::snake::control::SnakeController;

// The world and the runner component are default member initialisers in the header, so both exist
// before this body runs and the runner can be registered as a service straight away.
EnemyWorldFixture::EnemyWorldFixture() {
  world.Clock().UseFixedStep(kStep);
  hub.RegisterService<game::infrastructure::ICoroutineRunnerService>(runner);
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  // The engine, config and infrastructure types all go into the registry before the store is
  // created and the GameConfig is loaded through it.
  engine::assets::RegisterEngineTypes(*registry);
  game::configs::RegisterConfigTypes(*registry);
  game::infrastructure::RegisterInfrastructureTypes(*registry);
  auto store = engine::assets::ResourceStore::Create(registry, std::string(COIL_TEST_SOURCE_DIR) + "/fixtures");
  gameConfig = store->Load<game::infrastructure::GameConfig>("Configs/GameConfig");
  std::vector<engine::assets::AssetError> errors;
  // The config above comes from the tests' fixtures, but this animation is read from the content
  // directory, so an edit to that JSON file also reaches these tests.
  headAnimation = engine::animation::AnimationControllerAsset::Load(
      std::string(COIL_CONTENT_DIR) + "/Animations/SnakeHead.json", errors);
}

EnemyWorldFixture::~EnemyWorldFixture() = default;

// Fields taken from the spec are the ones tests vary; the rest are the same for all snakes built
// here.
game::configs::SnakeConfig EnemyWorldFixture::SnakeRecord(const SnakeSpec& spec) {
  game::configs::SnakeConfig::Values v;
  // The length is derived from the node count: the default 12 nodes at 0.5 give 6.0. The head's
  // position counts as a node, so a 6-node snake with its head at z = 10 ends five gaps back, at z
  // = 7.5.
  v.defaultLength = spec.nodeDistance * static_cast<float>(spec.nodes);
  v.nodeDistance = spec.nodeDistance;
  v.minSnakeScale = 0.1f;
  v.minSnakeLength = spec.minSnakeLength;
  v.lookDirectionLerpSpeed = 10.0f;
  v.headScaleSpeed = 0.2f;
  v.headScaleCurve = common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  v.diameter = 1.0f;
  v.nodesDistanceNormalizationDuration = 0.2f;
  v.maxSnakeScale = 3.0f;
  v.maxLength = 500;
  // A flat curve gives the body no taper of its own, so a change in node scale has to come from
  // somewhere else.
  v.bodyNodeScaleCurve = common::Curve::Constant(1.0f);
  v.swallowEffectScale = spec.swallowEffectScale;
  v.bodyNormalizationDuration = 0.5f;
  v.verticesInNode = 6;
  v.textureSize = {2.0f, 1.0f};
  return game::configs::SnakeConfig(v);
}

// Swallow speed and effect speed come from the spec; forward speed is the same for eater and
// enemy, so tests that vary the pacing of a swallow leave the crawl alone.
game::configs::MovementConfig EnemyWorldFixture::MovementRecord(const SnakeSpec& spec) {
  game::configs::MovementConfig::Values v;
  v.roadWidth = 8.0f;
  v.raycastHeightOffset = 1.0f;
  v.groundDistance = 0.5f;
  v.forwardSpeed = 2.0f;
  v.swallowSpeed = spec.swallowSpeed;
  v.effectSpeed = spec.effectSpeed;
  return game::configs::MovementConfig(v);
}

// The returned reference points to a component the world owns. A swallowed snake's object goes
// away, so a test that waits for that should hold a Handle instead, as the sensor tests do.
SnakeController& EnemyWorldFixture::MakeSnake(const SnakeSpec& spec) {
  // The batch lives until the function returns, so it spans the whole build, including the fields
  // assigned after their AddComponent calls.
  engine::core::World::CreationBatch batch(world);
  SceneObject& root = world.CreateObject(spec.name, &level);
  root.SetLayer(static_cast<int>(common::LayerType::Snake));
  root.GetTransform().SetPosition(spec.head);
  root.AddComponent<engine::render::MeshHolder>();
  root.AddComponent<engine::render::MeshDrawer>(material);

  SceneObject& head = world.CreateObject("Head", &root);
  auto& snakeHead = head.AddComponent<game::snake::view::SnakeHead>();
  snakeHead._animator = &head.AddComponent<engine::animation::AnimationController>();
  snakeHead._animator->SetController(headAnimation);
  snakeHead._animationsEvents = &head.AddComponent<game::snake::view::SnakeHeadAnimationEvents>();

  world.CreateObject("Skull", &head);
  world.CreateObject("Jaw", &head);

  // The sensors share one child object, while the hub that points to them sits on the root; tests
  // reach a sensor by searching the root's children.
  SceneObject& sensors = world.CreateObject("Sensors", &root);
  auto& hubComponent = root.AddComponent<game::snake::control::SnakeTriggers>();
  hubComponent._rotationTrigger = &sensors.AddComponent<game::snake::control::SnakeRotationTrigger>();
  auto& food = sensors.AddComponent<game::snake::control::SnakeFoodTrigger>();
  food._layerMask = common::MaskOfLayer(static_cast<int>(common::LayerType::Food));
  hubComponent._snakeFoodTrigger = &food;
  // Off, so the mouth shows what the eating does to it: the mouth sensor would close it
  // every frame in which no food is ahead.
  food.SetEnabled(false);
  // Without the flag no enemy sensor exists, and a swallow has to be started with Swallow().
  if (spec.withEnemySensor) {
    auto& enemySensor = sensors.AddComponent<game::snake::control::EnemySnakeTrigger>();
    enemySensor._layerMask = common::MaskOfLayer(static_cast<int>(common::LayerType::SnakePart));
    enemySensor._detectionDistance = 0.5f;
    hubComponent._enemySnakeTrigger = &enemySensor;
  }

  // The path is a sibling of the snake, not its child, so it stays put while the snake crawls. It
  // starts at the head: with the head at z = 5 and a pathLength of 30 it runs to z = 35, with its
  // middle point at 20.
  SceneObject& path = world.CreateObject(spec.name + "Path", &level);
  path.GetTransform().SetPosition(spec.head);
  auto& pathComponent = path.AddComponent<engine::paths::PathComponent>(
      std::vector<Vec3>{Vec3::Zero(), Vec3{0.0f, 0.0f, spec.pathLength * 0.5f}, Vec3{0.0f, 0.0f, spec.pathLength}});
  root.AddComponent<game::snake::movement::PathCreatorHandler>(pathComponent);

  auto& controller = root.AddComponent<SnakeController>();
  controller._triggers = &hubComponent;
  controller._collisionHandler = &root.AddComponent<game::level::CollisionHandler>();
  controller._gameConfig = gameConfig;
  // The eater is an enemy-type snake too; what sets it apart is its spec and its part in the
  // swallow.
  controller._snakeType = common::SnakeType::Enemy;
  controller._visualizeDeathByLength = spec.visualizeDeathByLength;

  auto& marker = root.AddComponent<game::snake::control::SnakeEnemy>();
  marker._snakeController = &controller;
  // These records belong to this snake alone, unlike the GameConfig above, which all snakes of the
  // fixture share.
  marker._snakeConfig = SnakeRecord(spec);
  marker._moveConfig = MovementRecord(spec);
  marker.isTooBig = spec.isTooBig;
  return controller;
}

// The reward goes on the object that carries the enemy's controller, not on a child.
void EnemyWorldFixture::AddBodyReward(SnakeController& enemy, int length, float width) {
  auto& reward = enemy.Object().AddComponent<game::level::BodyScaleTrigger>();
  reward._scale.Length = length;
  reward._scale.Width = width;
}

// Needs no sensor on the eater, but its controller must be enabled, since a disabled one does not
// listen to the hub.
void EnemyWorldFixture::Swallow(SnakeController& eater, SnakeController& enemy) {
  eater._triggers->OnBehaviourChanged.Raise(std::make_shared<game::snake::control::EatEnemySnakeBehaviour>(enemy));
}

// One step is 0.02 s, so 50 frames make a second; zero or a negative count does nothing.
void EnemyWorldFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) world.Step();
}

// The cast lets tests compare with plain int literals. The model is dereferenced unchecked, so the
// snake must already have one.
int EnemyWorldFixture::NodeCount(const SnakeController& snake) { return static_cast<int>(snake.Model()->Nodes().size()); }

// Reads the flag that asks the animator to open the mouth, not the pose reached so far. The snake
// must have a SnakeHead below it, as those from MakeSnake do.
bool EnemyWorldFixture::IsMouthOpen(const SceneObject& snake) {
  const auto* head = snake.GetComponentInChildren<game::snake::view::SnakeHead>();
  return head->_animator->GetBool(game::snake::view::SnakeHead::SHOULD_OPEN_MOUTH);
}

}  // namespace enemytest
