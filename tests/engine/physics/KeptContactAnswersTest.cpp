// The contact pass keeps the answer of a pair whose sides did not change since the last pass
// (PhysicsWorld::KeepContactAnswers): played with and without, a scene must hear the same
// contacts in the same order, frame by frame, through everything that changes a side.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"

namespace coiltest {
namespace {

using common::Quat;
using common::Vec3;
using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::PhysicsLayers;
using engine::physics::PhysicsWorld;
using engine::physics::SphereCollider;
using Log = std::vector<std::string>;

// Logs like VolumeRecorder and runs its action on every entry it hears, inside the contact
// callbacks.
class MovingListener : public engine::core::Component, public engine::physics::IVolumeListener {
 public:
  MovingListener(Log& log, std::function<void()> action) : _log(log), _action(std::move(action)) {}
  void OnVolumeEntered(Collider& other) override {
    _log.push_back("orb+" + other.Object().Name());
    _action();
  }
  void OnVolumeLeft(Collider& other) override { _log.push_back("orb-" + other.Object().Name()); }

 private:
  Log& _log;
  std::function<void()> _action;
};

// A snake-like chain of owner-placed parts (sharing proxies in runs of sixteen) that rests
// most of the time in a trigger zone, along walls, a ball and a mesh floor, and loose boxes
// and spheres that follow their transforms. Long rests let pairs keep their answers; the
// timeline then changes one side of resting pairs in each way that matters.
class RestingScene {
 public:
  explicit RestingScene(bool keepAnswers) {
    Physics().SetLayers(Layers());
    Physics().KeepContactAnswers(keepAnswers);
    _snake = &_world.CreateObject("Snake");
    _snake->SetLayer(6);
    _snake->AddComponent<engine::physics::PhysicsBody>();
    _snake->AddComponent<VolumeRecorder>(_log, "snake");
    for (int i = 0; i < 40; ++i) AddPart(i);

    _zone = &Item("Zone", {0, 0, -6}, 7).AddComponent<BoxCollider>(Vec3{3, 2, 9}, true);
    _zone->Object().AddComponent<VolumeRecorder>(_log, "zone");
    for (int i = 0; i < 3; ++i) AddWall("Wall" + std::to_string(i), {0.75f, 0, -2.0f - 5.0f * static_cast<float>(i)});
    _ball = &Item("Ball", {-0.7f, 0, -12}, 7);
    _ball->AddComponent<SphereCollider>(0.5f, true);
    _ball->AddComponent<VolumeRecorder>(_log, "ball");
    // The parts' lower faces reach y = -0.4: they touch a floor up to there (a mesh pair of
    // every run, tested by Bullet's algorithm behind the shared proxy).
    _floor = &Item("Floor", {0, -0.35f, -10}, 8);
    _floor->AddComponent<engine::physics::MeshCollider>(engine::physics::CollisionMesh::Quad(4, 12));

    // A sphere on a mesh of its own, away from the rest: its pair only ever has a manifold.
    auto& buoy = Item("Buoy", {-20, 0.3f, 0}, 7);
    buoy.AddComponent<SphereCollider>(0.5f, true);
    buoy.AddComponent<VolumeRecorder>(_log, "buoy");
    _pond = &Item("Pond", {-20, 0, 0}, 8);
    _pond->AddComponent<engine::physics::MeshCollider>(engine::physics::CollisionMesh::Quad(2, 2));

    // A turned key whose box overlaps the door's from the start: a pair of the broadphase
    // that does not touch until the key moves.
    auto& door = Item("Door", {0, 0, 20}, 0);
    door.AddComponent<BoxCollider>(Vec3{1, 1, 1}, true);
    door.AddComponent<VolumeRecorder>(_log, "door");
    _key = &Item("Key", {1.2f, 0, 20.6f}, 0);
    _key->GetTransform().SetRotation(Quat::AngleAxis(45.0f, Vec3::Up()));
    _key->AddComponent<BoxCollider>(Vec3{1, 1, 1}, false);

    _gate = &Item("Gate", {10, 0, 0}, 0).AddComponent<BoxCollider>(Vec3{2, 2, 2}, true);
    _gate->Object().AddComponent<VolumeRecorder>(_log, "gate");
    _crate = &Item("Crate", {12, 0, 0}, 0);
    _crate->AddComponent<BoxCollider>(Vec3{1, 1, 1}, false);
    auto& orb = Item("Orb", {10, 0, 5}, 0);
    orb.AddComponent<SphereCollider>(0.5f, true);
    // Pushes the crate away again as soon as it touches: a move inside the callbacks.
    orb.AddComponent<MovingListener>(_log, [this] { _crate->GetTransform().SetPosition({10, 0, 7.5f}); });
  }

  void Step(int frame) {
    Change(frame);
    if ((frame >= 20 && frame < 40) || (frame >= 150 && frame < 160)) _head += 0.1f;
    PlaceChain();
    _world.Step();
  }

  Log TakeLog() { return std::exchange(_log, {}); }

 private:
  static PhysicsLayers Layers() { return PhysicsLayers::Load(COIL_CONTENT_DIR "/Configs/PhysicsLayers.json"); }

  PhysicsWorld& Physics() { return _world.System<PhysicsWorld>(); }

  void Change(int frame) {
    const Vec3 crate = _crate->GetTransform().Position();
    switch (frame) {
      case 100: _zone->SetEnabled(false); break;
      case 110: _zone->SetEnabled(true); break;
      case 120: _ball->SetLayer(10); break;  // a layer that pairs with nothing
      case 130: _ball->SetLayer(7); break;
      case 140: _world.Destroy(*_walls[0]); break;
      case 141: AddWall("WallAgain", {0.75f, 0, -2}); break;  // likely in the freed slot
      case 170: AddPart(5); break;                           // a run gains a member, indices shift
      case 190: CutFrom(30); break;                          // runs lose members
      case 200: _parts[20]->SetEnabled(false); break;
      case 210: _parts[20]->SetEnabled(true); break;
      case 215: _parts[2]->Object().SetLayer(8); break;  // off its run, with a proxy of its own
      case 220: _crate->GetTransform().SetPosition({10, 0, 5.6f}); break;  // into the orb, pushed out
      case 240: Physics().SetLayers(Layers()); break;                         // every pair filtered again
      case 245: _floor->GetTransform().SetPosition({0, -5, -10}); break;  // every pair with the floor ends
      case 247: _pond->GetTransform().SetPosition({-20, -5, 0}); break;  // a mesh pair ends alone
      case 250: _walls.back()->GetTransform().SetPosition({50, 0, -2}); break;  // its pair goes, the rest stay
      case 255: _zone->Object().SetLayer(10); break;  // its touching pairs go at once, the rest stay
      case 270: _key->GetTransform().SetPosition({1.1f, 0, 20.6f}); break;  // a kept pair starts touching
      case 275: _key->GetTransform().SetPosition({1.6f, 0, 20.6f}); break;  // its boxes part, the pair stays
      default: break;
    }
    // The crate creeps up to the gate and stops just short of it, in a step; the gate grows
    // to it; the crate shrinks away from it; then it moves with a query between move and pass.
    if (frame >= 50 && frame < 60) _crate->GetTransform().SetPosition({crate.x - 0.04f, 0, 0});
    if (frame == 60) _crate->GetTransform().SetPosition({11.55f, 0, 0});
    if (frame == 80) _gate->SetSize({2.2f, 2, 2});
    // The key jiggles without touching, which lets the broadphase drop the pairs that went
    // stale meanwhile, then moves into the door while every other pair stays as it was.
    if (frame >= 258 && frame < 270) _key->GetTransform().SetPosition({frame % 2 == 0 ? 1.19f : 1.2f, 0, 20.6f});
    if (frame == 90) _crate->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    if (frame == 95) {
      _crate->GetTransform().SetPosition({11.2f, 0, 0});
      std::array<engine::core::Handle<Collider>, 4> found;
      Physics().OverlapBox({11.2f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), found, ~0u);
    }
  }

  SceneObject& Item(const std::string& name, const Vec3& position, int layer) {
    SceneObject& item = _world.CreateObject(name);
    item.SetLayer(layer);
    item.GetTransform().SetPosition(position);
    return item;
  }

  void AddWall(const std::string& name, const Vec3& position) {
    SceneObject& wall = Item(name, position, 8);
    wall.AddComponent<BoxCollider>(Vec3{0.5f, 1, 1}, false);
    _walls.push_back(&wall);
  }

  void AddPart(int index) {
    SceneObject& part = _world.CreateObject("Part" + std::to_string(_made++), _snake);
    part.SetLayer(9);
    auto& collider = part.AddComponent<BoxCollider>(Vec3{0.8f, 0.8f, 0.5f}, true);
    collider.SetPlacedByOwner(true);
    _parts.insert(_parts.begin() + index, &collider);
  }

  void CutFrom(int index) {
    for (std::size_t i = static_cast<std::size_t>(index); i < _parts.size(); ++i) _world.Destroy(_parts[i]->Object());
    _parts.resize(static_cast<std::size_t>(index));
  }

  // The chain from its head back along -z, bending a little where it lies in the zone.
  void PlaceChain() {
    std::vector<PhysicsWorld::ChainPlacement> placements;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
      const float z = _head - 0.5f * static_cast<float>(i);
      const Vec3 position{0.3f * std::sin(0.4f * z), 0, z};
      _parts[i]->Object().GetTransform().SetPosition(position);
      placements.push_back({_parts[i], position});
    }
    PhysicsWorld::PlaceChain(placements, 0, Quat::Identity(), {1, 1, 1});
  }

  engine::core::World _world;
  Log _log;
  SceneObject* _snake = nullptr;
  std::vector<BoxCollider*> _parts;
  std::vector<SceneObject*> _walls;
  BoxCollider* _zone = nullptr;
  SceneObject* _ball = nullptr;
  SceneObject* _floor = nullptr;
  SceneObject* _pond = nullptr;
  SceneObject* _key = nullptr;
  BoxCollider* _gate = nullptr;
  SceneObject* _crate = nullptr;
  float _head = 0.0f;
  int _made = 0;
};

TEST(KeptContactAnswersTest, PairsKeepingTheirAnswersHearWhatAFullPassHears) {
  RestingScene kept(true);
  RestingScene full(false);
  Log heard;
  for (int frame = 0; frame < 280; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    kept.Step(frame);
    full.Step(frame);
    const Log expected = full.TakeLog();
    ASSERT_EQ(kept.TakeLog(), expected);
    heard.insert(heard.end(), expected.begin(), expected.end());
  }
  // Each change of the timeline is heard: no empty stage.
  for (const char* line : {"gate+Crate", "gate-Crate", "zone-Part3", "zone+Part19", "ball-Floor", "ball+Floor",
                           "orb+Crate", "orb-Crate", "zone+WallAgain", "zone-WallAgain", "zone-Wall1", "snake+Floor", "snake-Floor", "buoy+Pond", "buoy-Pond", "door+Key", "door-Key"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::find(heard.begin(), heard.end(), line), heard.end());
  }
}

}  // namespace
}  // namespace coiltest
