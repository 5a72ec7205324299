#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/TriggerType.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine::core {
class World;
}
namespace engine::physics {
class Collider;
}
namespace game::infrastructure {
class LevelsMangerService;
class ScreenService;
class ServicesHub;
}  // namespace game::infrastructure
namespace game::level {
class CollisionHandler;
}
namespace game::snake::control {
class EnemySnakeTrigger;
class SnakeController;
}  // namespace game::snake::control

namespace game::presentation {

// Something a player should hear or see happen, as the game told it.
enum class Cue : std::uint8_t { Eat, GoodGate, BadGate, Cut, Bite, Finish, Defeat };
inline constexpr std::size_t kCueCount = 7;
// The name content uses for a cue ("eat", "goodGate", ...).
const char* CueName(Cue cue);

// What ended a lost run, in the player's terms.
enum class DefeatReason : std::uint8_t { Unknown, HitObstacle, TooShort, TooThin, FellOffRoad, EnemyTooBig };
// One plain sentence for the lose screen.
const char* DefeatReasonText(DefeatReason reason);

// The figures of one run of a level.
struct RunFigures {
  int levelNumber = 0;  // 1-based: the level being (or just) played
  int length = 0;       // the player's body nodes, the unit the gates count in
  float seconds = 0.0f;  // game time from the level's start to its end (or now)
  int enemiesSwallowed = 0;
};

// Follows one run after another from outside the game: it finds the player's snake and the
// level when a level is placed, listens to the events they already raise (contacts of the
// head's relay, the body's death, the enemy sensor, the death volume) and reads the result
// screen the game shows. It never writes to the game, so a run is the same with or without it.
//
// Update runs once a frame after the game's own stages (the desktop calls it while drawing);
// the cues of the frames since the last Update are then in Cues(). Nothing allocates per
// frame after the first level.
class RunWatcher {
 public:
  enum class Outcome : std::uint8_t { Playing, Won, Lost };
  static constexpr std::size_t kCueCapacity = 64;

  RunWatcher();
  ~RunWatcher();
  RunWatcher(const RunWatcher&) = delete;
  RunWatcher& operator=(const RunWatcher&) = delete;

  // `services` may be null (a scene without the game's services: nothing is followed).
  void Update(engine::core::World& world, const infrastructure::ServicesHub* services);
  // Lets go of the game followed so far, before that game is destroyed (a content reload):
  // the next Update starts from scratch, even with a registry at the same address.
  void Forget();

  std::span<const Cue> Cues() const { return {_published.data(), _publishedCount}; }
  Outcome CurrentOutcome() const { return _outcome; }
  const RunFigures& Figures() const { return _figures; }
  // Meaningful once the outcome is Lost.
  DefeatReason Reason() const { return _reason; }
  // A player snake stands at the start and the pointer has not gone down since it was placed.
  bool WaitingForFirstPress() const { return _hasPlayer && !_pressed && _outcome == Outcome::Playing; }
  // Game seconds since the result screen appeared; 0 while playing.
  float ScreenAge() const { return _outcome == Outcome::Playing ? 0.0f : static_cast<float>(_now - _endedAt); }

 private:
  void Resolve(const infrastructure::ServicesHub* services);
  void StartRun(engine::core::World& world);
  void FindPlayer(engine::core::World& world);
  void Follow(snake::control::SnakeController& player, engine::core::World& world);
  void Unfollow();
  void TrackPlayer();
  void TrackMeal();
  void TrackOutcome();
  DefeatReason WorkOutReason() const;
  void Push(Cue cue);
  void Publish();

  void OnPlayerTouched(engine::physics::Collider& other);
  void OnPlayerDied(common::TriggerType cause);
  void OnEnemyReached(snake::control::SnakeController& enemy);
  void OnDeathVolumeEntered(engine::physics::Collider& other);

  const infrastructure::ServicesHub* _services = nullptr;
  infrastructure::ScreenService* _screens = nullptr;
  infrastructure::LevelsMangerService* _levels = nullptr;

  engine::core::Handle<engine::core::SceneObject> _level;
  engine::core::Handle<snake::control::SnakeController> _player;
  engine::core::Handle<level::CollisionHandler> _relay;
  engine::core::Handle<snake::control::EnemySnakeTrigger> _enemySensor;
  engine::core::Handle<level::CollisionHandler> _deathVolume;
  engine::core::Handle<snake::control::SnakeController> _meal;
  int _mealNodes = 0;
  std::vector<snake::control::SnakeController*> _scratch;  // reused by the player search
  int _framesUntilSearch = 0;

  // Cues gather in _pending from the game's events and the frame's tracking, and Update hands
  // them over to _published at its end.
  std::array<Cue, kCueCapacity> _pending{};
  std::size_t _pendingCount = 0;
  std::array<Cue, kCueCapacity> _published{};
  std::size_t _publishedCount = 0;
  RunFigures _figures;
  Outcome _outcome = Outcome::Playing;
  DefeatReason _reason = DefeatReason::Unknown;
  bool _hasPlayer = false;
  bool _pressed = false;
  double _now = 0.0;
  double _startedAt = 0.0;
  double _endedAt = 0.0;

  // What happened to the player during this run, read when it is lost.
  bool _died = false;
  common::TriggerType _deathCause = common::TriggerType::Length;
  bool _lastShorteningWasCut = false;
  bool _enteredDeathVolume = false;
  bool _reachedTooBigEnemy = false;
};

}  // namespace game::presentation
