#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/TriggerType.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteVertex.h"
#include "game/presentation/GateLabels.h"
#include "game/presentation/HitFeedback.h"
#include "game/presentation/PresentationEffects.h"
#include "game/presentation/SafeCamera.h"

namespace engine::core {
class SceneObject;
class World;
}  // namespace engine::core
namespace engine::physics {
class Collider;
}
namespace engine::render {
class FontAtlas;
class MeshDrawer;
}  // namespace engine::render
namespace game::level {
class CollisionHandler;
class LevelController;
}  // namespace game::level
namespace game::snake::control {
class SnakeController;
}

namespace game::presentation {

// What a player sees beyond the game itself: bursts on food, gates, cuts, death and the
// finish; shake, edge flash and the head's squash; gate labels; the drawn camera kept out of
// the scenery and above the sea. It listens to the events the game already raises (the
// player's contacts and death, the level's death and finish volumes) and reads the game's
// state once a frame after the game has run; it never writes to the game, so a run is the
// same with it as without it.
class GamePresentation {
 public:
  // The game's moments that play a burst.
  enum class Moment { FoodEaten, GatePassed, BodyCut, Death, Finish, Count };

  // Effects load from `contentDirectory` (Effects/...); `font` sets the gate labels (none:
  // no labels).
  GamePresentation(const std::filesystem::path& contentDirectory, std::shared_ptr<const engine::render::FontAtlas> font);
  ~GamePresentation();
  GamePresentation(const GamePresentation&) = delete;
  GamePresentation& operator=(const GamePresentation&) = delete;

  // After the world's frame, before drawing: follows level changes and the player, moves the
  // particles and the feedback on, places the drawn camera and sets the labels.
  void Update(engine::core::World& world, float deltaTime);

  // The camera pose to draw from; nothing before there is a main camera.
  std::optional<SafeCamera::Pose> DrawnCamera() const { return _drawnCamera; }
  std::span<const engine::render::SpriteVertex> ParticleQuads() const { return _particleQuads; }
  std::span<const engine::render::SpriteVertex> LabelQuads() const { return _labelQuads; }
  const engine::render::FontAtlas* Font() const { return _font.get(); }
  const HitFeedback& Feedback() const { return _feedback; }
  const SafeCamera& Camera() const { return _camera; }
  const engine::render::ParticleSystem& Particles() const { return _particles; }
  const GateLabels& Labels() const { return _labels; }

  // The drawers of the player's head and how to change their drawn model matrices (the
  // squash, about the head's own axes); empty at rest.
  std::span<engine::render::MeshDrawer* const> HeadDrawers() const { return _headDrawers; }
  const common::Mat4& HeadAdjustment() const { return _headAdjustment; }

  // Bursts started so far, in all or for one moment (a moment whose effect failed to load
  // counts too).
  int BurstCount() const { return _bursts; }
  int BurstCount(Moment moment) const { return _burstsByMoment[static_cast<std::size_t>(moment)]; }

 private:
  void FollowLevel(engine::core::World& world);
  void FollowPlayer(engine::core::World& world);
  void Subscribe(snake::control::SnakeController& player);
  void Unsubscribe();
  void UnsubscribeLevel();
  void OnPlayerContact(engine::physics::Collider& other);
  void OnPlayerDeath(common::TriggerType cause);
  void OnDeathVolume(engine::physics::Collider& other);
  void OnFinish(engine::physics::Collider& other);
  void Burst(Moment moment, const engine::render::ParticleEffect* effect, const common::Vec3& at,
             const engine::render::Color& tint);
  void PlaceCamera(engine::core::World& world);
  void GatherHeadDrawers();
  void UpdateHeadAdjustment();
  std::optional<common::Vec3> HeadPosition() const;

  PresentationEffects _effects;
  std::shared_ptr<const engine::render::FontAtlas> _font;
  engine::render::ParticleSystem _particles;
  HitFeedback _feedback;
  SafeCamera _camera;
  GateLabels _labels;

  engine::core::Handle<level::LevelController> _level;
  engine::core::Handle<level::CollisionHandler> _deathVolume;
  engine::core::Handle<level::CollisionHandler> _finishVolume;
  engine::core::Handle<snake::control::SnakeController> _player;
  engine::core::Handle<level::CollisionHandler> _playerContacts;
  engine::core::Handle<engine::core::SceneObject> _head;
  std::optional<float> _waterHeight;
  common::Vec3 _lastHead;
  engine::render::Color _bodyColor{0.3f, 0.8f, 0.4f, 1.0f};
  bool _ended = false;
  bool _hadPlayer = false;
  int _framesUntilSearch = 0;

  std::optional<SafeCamera::Pose> _drawnCamera;
  std::span<const engine::render::SpriteVertex> _particleQuads;
  std::vector<engine::render::SpriteVertex> _labelQuads;
  std::vector<engine::render::MeshDrawer*> _headDrawers;
  std::vector<engine::render::MeshDrawer*> _headDrawersFound;
  common::Mat4 _headAdjustment;
  int _bursts = 0;
  std::array<int, static_cast<std::size_t>(Moment::Count)> _burstsByMoment{};
};

}  // namespace game::presentation
