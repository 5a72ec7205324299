/*
 * Turns contact, death and finish events into particle bursts and feedback, and once a frame
 * prepares the camera pose, particle quads, label quads and head adjustment for drawing. Update
 * searches for the level and the player and subscribes to their events; the handlers then use the
 * head position, body colour and gate labels stored by earlier steps. The death and finish
 * handlers share _ended, so a level gives at most one of those two bursts until FollowLevel clears
 * the flag for the next.
 */
#include "game/presentation/GamePresentation.h"

#include <limits>

#include "common/LayerType.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "game/level/CollisionHandler.h"
#include "game/level/LevelController.h"
#include "game/level/TriggersSequence.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/view/SnakeHead.h"

namespace game::presentation {

namespace {

using common::LayerType;
using common::Vec3;
using engine::core::SceneObject;

// Frames between two searches for what is missing (a level, the player), so a scene without
// them does not cost a walk over every component each frame.
constexpr int kSearchInterval = 20;
constexpr int kParticleCapacity = 4096;
constexpr float kCutShake = 0.35f;
constexpr float kDeathShake = 0.55f;
// Where bursts start above the thing that caused them (units).
constexpr float kFoodHeight = 0.4f;
constexpr float kGateHeight = 1.5f;
constexpr float kConfettiHeight = 3.0f;

// The colour the object is drawn in: its own drawer's material, else its first child's.
engine::render::Color DrawnColor(const SceneObject& object, const engine::render::Color& otherwise) {
  if (const auto* drawer = object.GetComponentInChildren<engine::render::MeshDrawer>())
    if (drawer->GetMaterial() != nullptr) return drawer->GetMaterial()->color;
  // Reached when there is no drawer or its material is null; callers pass _bodyColor, so the last
  // known colour stays in use.
  return otherwise;
}

bool OnLayer(const SceneObject& object, LayerType layer) { return object.Layer() == static_cast<int>(layer); }

}  // namespace

GamePresentation::GamePresentation(const std::filesystem::path& contentDirectory,
                                   std::shared_ptr<const engine::render::FontAtlas> font)
    : _effects(PresentationEffects::Load(contentDirectory)), _font(std::move(font)), _particles(kParticleCapacity) {}

// The events are subscribed with this object's address, so both sets of subscriptions must end
// before it is gone.
GamePresentation::~GamePresentation() {
  Unsubscribe();
  UnsubscribeLevel();
}

void GamePresentation::Update(engine::core::World& world, float deltaTime) {
  // A player removed while its level goes on died without a notice of its own (the too-big
  // enemy ends it directly).
  if (_hadPlayer && !_player && _level) OnPlayerDeath(common::TriggerType::Length);
  // The countdown moves only while something is missing, because && stops before the decrement. It
  // starts at 0, so the first frame searches at once; set to 20, it lets the next search through
  // on the twentieth frame after.
  const bool searching = (!_level || !_player) && --_framesUntilSearch <= 0;
  if (searching) {
    _framesUntilSearch = kSearchInterval;
    FollowLevel(world);
    FollowPlayer(world);
  }
  // Kept so that a burst still has a place to start once the head object is gone.
  if (const SceneObject* head = _head.Get()) _lastHead = head->GetTransform().Position();

  // Particles and feedback step before PlaceCamera, which reads both for this frame's quads and
  // shake.
  _particles.Update(deltaTime);
  _feedback.Update(deltaTime);
  PlaceCamera(world);
  if (_font != nullptr) {
    _labels.Build(*_font, _labelQuads);
  } else {
    _labelQuads.clear();
  }
  UpdateHeadAdjustment();
  // Stored last, so the next Update can tell that a player present now has vanished in between.
  _hadPlayer = static_cast<bool>(_player);
}

void GamePresentation::FollowLevel(engine::core::World& world) {
  if (_level) return;
  auto* level = world.FindComponent<level::LevelController>();
  if (level == nullptr) return;
  // Must come before the volume handles are overwritten; afterwards the old volumes could no
  // longer be reached to unsubscribe.
  UnsubscribeLevel();
  _level = level;
  _deathVolume = level->deathTrigger;
  _finishVolume = level->finishTrigger;
  if (auto* death = _deathVolume.Get()) death->OnEnter.Subscribe<&GamePresentation::OnDeathVolume>(this);
  if (auto* finish = _finishVolume.Get()) finish->OnEnter.Subscribe<&GamePresentation::OnFinish>(this);
  _labels.Gather(world);
  _camera.Reset();
  _ended = false;
  // Cleared first, so a level without a Water object and its Surface child does not keep the
  // previous level's height.
  _waterHeight.reset();
  if (const SceneObject* water = world.FindObject("Water"))
    if (const SceneObject* surface = water->FindChild("Surface")) _waterHeight = surface->GetTransform().Position().y;
}

void GamePresentation::UnsubscribeLevel() {
  if (auto* death = _deathVolume.Get()) death->OnEnter.Unsubscribe<&GamePresentation::OnDeathVolume>(this);
  if (auto* finish = _finishVolume.Get()) finish->OnEnter.Unsubscribe<&GamePresentation::OnFinish>(this);
  _deathVolume = nullptr;
  _finishVolume = nullptr;
}

void GamePresentation::FollowPlayer(engine::core::World& world) {
  if (_player) return;
  Unsubscribe();
  std::vector<snake::control::SnakeController*> snakes;
  world.FindComponents(snakes);
  // The first match is taken. The model must exist because Subscribe hooks its death event; until
  // it does, a later search tries again.
  for (snake::control::SnakeController* snake : snakes)
    if (snake->IsSwitchedOn() && snake->Type() == common::SnakeType::Player && snake->Model() != nullptr) {
      Subscribe(*snake);
      return;
    }
}

void GamePresentation::Subscribe(snake::control::SnakeController& player) {
  _player = &player;
  _playerContacts = player._collisionHandler;
  if (auto* contacts = _playerContacts.Get()) contacts->OnEnter.Subscribe<&GamePresentation::OnPlayerContact>(this);
  player.Model()->OnSnakeDeath.Subscribe<&GamePresentation::OnPlayerDeath>(this);
  _bodyColor = DrawnColor(player.Object(), _bodyColor);
  // Without a view or a head, _head stays null: the camera then gets no head position and the
  // squash has no drawers.
  snake::view::SnakeHead* head = player.View() != nullptr ? player.View()->Head() : nullptr;
  _head = head != nullptr ? &head->Object() : nullptr;
  GatherHeadDrawers();
}

void GamePresentation::Unsubscribe() {
  if (auto* contacts = _playerContacts.Get()) contacts->OnEnter.Unsubscribe<&GamePresentation::OnPlayerContact>(this);
  // The death event belongs to the model, so it is reached only while the controller and its model
  // both exist.
  if (auto* player = _player.Get(); player != nullptr && player->Model() != nullptr)
    player->Model()->OnSnakeDeath.Unsubscribe<&GamePresentation::OnPlayerDeath>(this);
  _player = nullptr;
  _playerContacts = nullptr;
  _head = nullptr;
  _headDrawers.clear();
}

void GamePresentation::GatherHeadDrawers() {
  _headDrawersFound.clear();
  if (const SceneObject* head = _head.Get()) head->GetComponentsInChildren(_headDrawersFound);
}

std::optional<Vec3> GamePresentation::HeadPosition() const {
  if (const SceneObject* head = _head.Get()) return head->GetTransform().Position();
  return std::nullopt;
}

void GamePresentation::Burst(Moment moment, const engine::render::ParticleEffect* effect, const Vec3& at,
                             const engine::render::Color& tint) {
  ++_bursts;
  ++_burstsByMoment[static_cast<std::size_t>(moment)];
  if (effect != nullptr) _particles.Emit(*effect, at, tint);
}

void GamePresentation::OnPlayerContact(engine::physics::Collider& other) {
  const SceneObject& thing = other.Object();
  const Vec3 at = thing.GetTransform().Position();
  // The layer picks the case: food, then a gate (InteractiveItems with a TriggersSequence), then
  // an obstacle. Other contacts play nothing.
  if (OnLayer(thing, LayerType::Food)) {
    Burst(Moment::FoodEaten, _effects.foodEaten.get(), at + Vec3::Up() * kFoodHeight, DrawnColor(thing, _bodyColor));
    _feedback.Eat();
  } else if (OnLayer(thing, LayerType::InteractiveItems) && thing.GetComponent<level::TriggersSequence>() != nullptr) {
    // The lines worked out when the level was found, before the gate fired.
    bool helps = true;
    // One unhelpful line makes the whole gate bad: +10 length with -30% width plays gateBad. A
    // gate without a label keeps helps at true.
    for (const GateLabels::Label& label : _labels.Labels())
      if (label.gate.Get() == &thing)
        for (const GateLabelLine& line : label.lines) helps = helps && line.helps;
    Burst(Moment::GatePassed, (helps ? _effects.gateGood : _effects.gateBad).get(), at + Vec3::Up() * kGateHeight, {1, 1, 1, 1});
  } else if (OnLayer(thing, LayerType::Obstacles)) {
    // The cut is where the body meets the obstacle: the node nearest to it.
    Vec3 cut = _lastHead;
    // With no live player or no nodes, the cut stays at the last head position. With nodes 3, 1
    // and 2 units away the second is chosen; on a tie the earlier one stays.
    if (const auto* player = _player.Get(); player != nullptr && player->Model() != nullptr) {
      float nearest = std::numeric_limits<float>::max();
      for (const auto& node : player->Model()->Nodes())
        if (const float d = common::Distance(node.Position, at); d < nearest) nearest = d, cut = node.Position;
    }
    Burst(Moment::BodyCut, _effects.bodyCut.get(), cut, _bodyColor);
    _feedback.Hit(kCutShake);
  }
}

void GamePresentation::OnPlayerDeath(common::TriggerType) {
  // A death can be reported by the model's event, the death volume and Update's check for a
  // vanished player; the first report sets the flag and the others do nothing.
  if (_ended) return;
  _ended = true;
  Burst(Moment::Death, _effects.death.get(), HeadPosition().value_or(_lastHead), _bodyColor);
  _feedback.Hit(kDeathShake);
}

void GamePresentation::OnDeathVolume(engine::physics::Collider& other) {
  const auto* player = _player.Get();
  // Only a collider on the player's own object counts. OnPlayerDeath does not read its cause, so
  // Length merely fills the parameter.
  if (player != nullptr && &other.Object() == &player->Object()) OnPlayerDeath(common::TriggerType::Length);
}

void GamePresentation::OnFinish(engine::physics::Collider& other) {
  const auto* player = _player.Get();
  // After a death _ended is already set, so reaching the finish then starts no confetti.
  if (_ended || player == nullptr || &other.Object() != &player->Object()) return;
  _ended = true;
  Burst(Moment::Finish, _effects.finish.get(), _lastHead + Vec3::Up() * kConfettiHeight, {1, 1, 1, 1});
}

void GamePresentation::PlaceCamera(engine::core::World& world) {
  const engine::render::Camera* camera = engine::render::Camera::Main(world);
  // The old pose and quads are dropped together, since the quads were built for that camera's
  // axes.
  if (camera == nullptr) {
    _drawnCamera.reset();
    _particleQuads = {};
    return;
  }
  const engine::core::Transform& t = camera->GetTransform();
  SafeCamera::Pose pose =
      _camera.Update({t.Position(), t.Rotation()}, HeadPosition(), _waterHeight,
                     world.FindSystem<engine::physics::PhysicsWorld>());
  // Shake is added after SafeCamera has answered and is not handed back to it. It moves the
  // position along the drawn camera's own right and up axes, leaving the view direction as it was.
  const Vec3 right = pose.rotation * Vec3{1, 0, 0};
  const Vec3 up = pose.rotation * Vec3::Up();
  const common::Vec2 shake = _feedback.ShakeOffset();
  pose.position = pose.position + right * shake.x + up * shake.y;
  _drawnCamera = pose;
  _particleQuads = _particles.BuildBatch(right, up);
}

void GamePresentation::UpdateHeadAdjustment() {
  const SceneObject* head = _head.Get();
  const Vec3 squash = _feedback.HeadScale();
  // A scale of exactly one is the resting state. The empty list means no drawer is adjusted, so
  // the old _headAdjustment can stay.
  if (head == nullptr || squash == Vec3::One()) {
    _headDrawers.clear();
    return;
  }
  _headDrawers = _headDrawersFound;
  // About the head's own axes: into its space, scaled, and back.
  const engine::core::Transform& t = head->GetTransform();
  // The frame has unit scale, so only position and rotation are undone and restored. With a squash
  // of 0.5 on y, a point 2 units up the head's own axis ends 1 unit up.
  const common::Mat4 frame = common::Mat4::TRS(t.Position(), t.Rotation(), Vec3::One());
  _headAdjustment = frame * common::Mat4::Scaling(squash) * frame.Inverse();
}

}  // namespace game::presentation
