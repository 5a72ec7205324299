/*
 * Turns the game's events and its current screen into cues, run figures and a reason for defeat.
 * Update drives it: it looks up the services, starts a new run when the level object changes,
 * searches for the player, polls what has no event, and publishes. Follow subscribes the handlers,
 * which between Updates only queue cues and note facts; TrackOutcome reads those facts once a lose
 * screen shows. Subscriptions hold a pointer to the watcher, so Unfollow has to run before it goes
 * away or turns to another run.
 */
#include "game/presentation/RunWatcher.h"

#include <algorithm>

#include "common/LayerType.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/infrastructure/ScreenService.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/level/CollisionHandler.h"
#include "game/level/LevelController.h"
#include "game/level/TriggersSequence.h"
#include "game/presentation/GateLabel.h"
#include "game/snake/control/EnemySnakeTrigger.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeEnemy.h"
#include "game/snake/control/SnakeTriggers.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/VictoryScreen.h"

namespace game::presentation {

namespace {

using snake::control::SnakeController;

// Frames between two searches for the player while a level has none.
constexpr int kSearchInterval = 30;
constexpr std::size_t kScratchReserve = 16;

// One line that does not help makes the whole gate a bad one. A gate without lines counts as good,
// since all_of is true for an empty list.
bool GateHelps(const engine::core::SceneObject& gate) {
  const std::vector<GateLabelLine> lines = GateLabelLines(gate);
  return std::all_of(lines.begin(), lines.end(), [](const GateLabelLine& line) { return line.helps; });
}

}  // namespace

const char* CueName(Cue cue) {
  switch (cue) {
    case Cue::Eat: return "eat";
    case Cue::GoodGate: return "goodGate";
    case Cue::BadGate: return "badGate";
    case Cue::Cut: return "cut";
    case Cue::Bite: return "bite";
    case Cue::Finish: return "finish";
    case Cue::Defeat: return "defeat";
  }
  // Reached only by a value outside the enum, as the switch names each cue.
  return "";
}

const char* DefeatReasonText(DefeatReason reason) {
  switch (reason) {
    case DefeatReason::HitObstacle: return "You hit an obstacle";
    case DefeatReason::TooShort: return "Your snake got too short";
    case DefeatReason::TooThin: return "Your snake got too thin";
    case DefeatReason::FellOffRoad: return "You fell off the road";
    case DefeatReason::EnemyTooBig: return "That snake was too big to swallow";
    case DefeatReason::Unknown: break;
  }
  // Unknown and values outside the enum share this sentence.
  return "The run is over";
}

RunWatcher::RunWatcher() { _scratch.reserve(kScratchReserve); }

RunWatcher::~RunWatcher() { Unfollow(); }

void RunWatcher::Update(engine::core::World& world, const infrastructure::ServicesHub* services) {
  // Read first, because the steps below stamp the run's start, length and end from it.
  _now = world.Clock().Now();
  Resolve(services);
  if (_levels == nullptr || _screens == nullptr) {
    // Published here too, so that the last frame's cues do not stay in Cues() and play again.
    Publish();
    return;
  }

  // Compares the level object, not its index, so the same level placed again as a new object is a
  // new run.
  if (_levels->CurrentLevel().Get() != _level.Get()) StartRun(world);
  // The countdown comes last in the condition, so it only runs while a run is being played without
  // a player; FindPlayer sets it back to 30, which puts the next search 30 such Updates later.
  if (!_player && _outcome == Outcome::Playing && --_framesUntilSearch <= 0) FindPlayer(world);

  const engine::input::InputFrame& input = world.System<engine::input::InputSystem>().Current();
  // Stays set until the next run. Presses made before a player was found do not count, but a
  // pointer still held down when one appears does.
  if (_hasPlayer && (input.PointerWentDown() || input.PointerHeld())) _pressed = true;
  // TrackPlayer goes before TrackOutcome, which ends the run and so freezes the figures: this way
  // they include the last frame. Both cue-pushing steps go before Publish, or their cues would
  // come a frame late.
  TrackPlayer();
  TrackMeal();
  TrackOutcome();
  Publish();
}

void RunWatcher::Publish() {
  std::copy_n(_pending.begin(), _pendingCount, _published.begin());
  _publishedCount = _pendingCount;
  _pendingCount = 0;
}

// With _services null, Resolve looks the services up again even for a registry at the same
// address; with _level null, the next level found starts a run.
void RunWatcher::Forget() {
  Unfollow();
  _services = nullptr;
  _screens = nullptr;
  _levels = nullptr;
  _level = nullptr;
}

void RunWatcher::Resolve(const infrastructure::ServicesHub* services) {
  // A registry that failed the lookup is remembered as well, so the exception is not thrown again
  // each frame.
  if (services == _services) return;
  Forget();
  _services = services;
  if (services == nullptr) return;
  try {
    _screens = &services->Resolve<infrastructure::ScreenService>();
    _levels = &services->Resolve<infrastructure::LevelsMangerService>();
  } catch (const std::exception&) {
    // A scene without the game's flow: nothing to follow.
    _screens = nullptr;
    // Both are cleared because the first lookup may have succeeded before the second threw; Update
    // needs the pair.
    _levels = nullptr;
  }
}

// Lets go of the old sources first and searches last, since Follow sets _hasPlayer and writes the
// length into the fresh figures.
void RunWatcher::StartRun(engine::core::World& world) {
  Unfollow();
  _level = _levels->CurrentLevel();
  _figures = RunFigures{};
  _figures.levelNumber = _levels->CurrentLevelIndex() + 1;
  _outcome = Outcome::Playing;
  _reason = DefeatReason::Unknown;
  _hasPlayer = false;
  _pressed = false;
  _startedAt = _now;
  _endedAt = _now;
  _died = false;
  _lastShorteningWasCut = false;
  _enteredDeathVolume = false;
  _reachedTooBigEnemy = false;
  _framesUntilSearch = 0;
  FindPlayer(world);
}

void RunWatcher::FindPlayer(engine::core::World& world) {
  _framesUntilSearch = kSearchInterval;
  _scratch.clear();
  world.FindComponents(_scratch);
  for (SnakeController* controller : _scratch) {
    if (!controller->IsSwitchedOn() || controller->Type() != common::SnakeType::Player) continue;
    // Follow subscribes to the model's death event, so a controller without a model is left for a
    // later search.
    if (controller->Model() == nullptr) continue;
    Follow(*controller, world);
    return;
  }
}

// Expects a player that has a model. The relay, the enemy sensor and the death volume are each
// optional; without one, its cues or facts simply do not arrive.
void RunWatcher::Follow(SnakeController& player, engine::core::World& world) {
  _player = &player;
  _hasPlayer = true;
  player.Model()->OnSnakeDeath.Subscribe<&RunWatcher::OnPlayerDied>(this);
  if (level::CollisionHandler* relay = player._collisionHandler.Get()) {
    _relay = relay;
    relay->OnEnter.Subscribe<&RunWatcher::OnPlayerTouched>(this);
  }
  if (const snake::control::SnakeTriggers* triggers = player._triggers.Get())
    if (snake::control::EnemySnakeTrigger* sensor = triggers->_enemySnakeTrigger.Get()) {
      _enemySensor = sensor;
      sensor->OnTriggered.Subscribe<&RunWatcher::OnEnemyReached>(this);
    }
  if (const auto* levelController = world.FindComponent<level::LevelController>())
    if (level::CollisionHandler* volume = levelController->deathTrigger.Get()) {
      _deathVolume = volume;
      volume->OnEnter.Subscribe<&RunWatcher::OnDeathVolumeEntered>(this);
    }
  TrackPlayer();
}

void RunWatcher::Unfollow() {
  // Sources that are gone took their subscriptions with them.
  if (SnakeController* player = _player.Get(); player != nullptr && player->Model() != nullptr)
    player->Model()->OnSnakeDeath.Unsubscribe<&RunWatcher::OnPlayerDied>(this);
  if (level::CollisionHandler* relay = _relay.Get()) relay->OnEnter.Unsubscribe<&RunWatcher::OnPlayerTouched>(this);
  if (auto* sensor = _enemySensor.Get()) sensor->OnTriggered.Unsubscribe<&RunWatcher::OnEnemyReached>(this);
  if (level::CollisionHandler* volume = _deathVolume.Get())
    volume->OnEnter.Unsubscribe<&RunWatcher::OnDeathVolumeEntered>(this);
  _player = nullptr;
  _relay = nullptr;
  _enemySensor = nullptr;
  _deathVolume = nullptr;
  _meal = nullptr;
}

void RunWatcher::TrackPlayer() {
  // Time and length stay as they were once the run has ended; the length also keeps its last value
  // when the player is gone.
  if (_outcome != Outcome::Playing) return;
  _figures.seconds = static_cast<float>(_now - _startedAt);
  if (const SnakeController* player = _player.Get(); player != nullptr && player->Model() != nullptr)
    _figures.length = static_cast<int>(player->Model()->Nodes().size());
}

void RunWatcher::TrackMeal() {
  const SnakeController* meal = _meal.Get();
  if (meal == nullptr || meal->Model() == nullptr) return;
  const int nodes = static_cast<int>(meal->Model()->Nodes().size());
  // One bite per Update however many nodes went: 12 down to 9 gives a single cue. The outcome is
  // not checked, so bites go on after the run has ended.
  if (nodes < _mealNodes) Push(Cue::Bite);
  _mealNodes = nodes;
}

// The first victory or lose screen settles the outcome until the next run; other screens leave the
// run playing and _endedAt untouched.
void RunWatcher::TrackOutcome() {
  if (_outcome != Outcome::Playing) return;
  const game::ui::screens::ScreenBase* screen = _screens->CurrentScreen().Get();
  if (screen == nullptr) return;
  if (dynamic_cast<const game::ui::screens::VictoryScreen*>(screen) != nullptr) {
    _outcome = Outcome::Won;
    Push(Cue::Finish);
  } else if (dynamic_cast<const game::ui::screens::LoseScreen*>(screen) != nullptr) {
    _outcome = Outcome::Lost;
    _reason = WorkOutReason();
    Push(Cue::Defeat);
  } else {
    return;
  }
  _endedAt = _now;
}

// A death outranks the death volume, and that outranks the too big enemy. For a death by length,
// the latest shortening decides between obstacle and gate.
DefeatReason RunWatcher::WorkOutReason() const {
  if (_died) {
    if (_deathCause == common::TriggerType::Width) return DefeatReason::TooThin;
    return _lastShorteningWasCut ? DefeatReason::HitObstacle : DefeatReason::TooShort;
  }
  if (_enteredDeathVolume) return DefeatReason::FellOffRoad;
  if (_reachedTooBigEnemy) return DefeatReason::EnemyTooBig;
  return DefeatReason::Unknown;
}

void RunWatcher::Push(Cue cue) {
  // Cues beyond the 64 that fit between two Updates are dropped.
  if (_pendingCount < _pending.size()) _pending[_pendingCount++] = cue;
}

// The handlers below run during the game's own stages, after the game's handlers of the same
// event; a cut that kills raises the death first and the contact after it, so what ended a
// run is only worked out once the lose screen is seen.

void RunWatcher::OnPlayerTouched(engine::physics::Collider& other) {
  if (_outcome != Outcome::Playing) return;
  engine::core::SceneObject& object = other.Object();
  switch (static_cast<common::LayerType>(object.Layer())) {
    case common::LayerType::Food:
      if (object.GetComponent<snake::control::Food>() != nullptr) Push(Cue::Eat);
      break;
    case common::LayerType::Obstacles:
      // Remembers the latest shortening: a cut sets the flag and a bad gate clears it, so a cut
      // followed by a fatal bad gate reads as too short. A good gate leaves it alone.
      _lastShorteningWasCut = true;
      Push(Cue::Cut);
      break;
    case common::LayerType::InteractiveItems:
      if (object.GetComponent<level::TriggersSequence>() == nullptr) break;
      if (GateHelps(object)) {
        Push(Cue::GoodGate);
      } else {
        _lastShorteningWasCut = false;
        Push(Cue::BadGate);
      }
      break;
    default:
      break;
  }
}

void RunWatcher::OnPlayerDied(common::TriggerType cause) {
  // The first cause stands; later deaths in the same run are ignored.
  if (_died) return;
  _died = true;
  _deathCause = cause;
}

void RunWatcher::OnEnemyReached(SnakeController& enemy) {
  const auto* marker = enemy.Object().GetComponent<snake::control::SnakeEnemy>();
  if (marker != nullptr && marker->IsTooBig()) {
    _reachedTooBigEnemy = true;
  } else {
    // Counted on contact, not when the swallow is done; an enemy without a marker counts too.
    ++_figures.enemiesSwallowed;
  }
  _meal = &enemy;
  // The baseline for TrackMeal, so only nodes lost from now on are bites. A newly reached enemy
  // replaces the one before.
  _mealNodes = enemy.Model() != nullptr ? static_cast<int>(enemy.Model()->Nodes().size()) : 0;
}

void RunWatcher::OnDeathVolumeEntered(engine::physics::Collider& other) {
  // Other layers can enter the volume as well and say nothing about the player.
  if (other.Object().Layer() == static_cast<int>(common::LayerType::Snake)) _enteredDeathVolume = true;
}

}  // namespace game::presentation
