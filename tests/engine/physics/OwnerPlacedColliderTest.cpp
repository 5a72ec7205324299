// Colliders placed by their owner (Collider::PlaceAt) instead of following their transform.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/SphereCollider.h"

namespace coiltest {
namespace {

using common::Quat;
using common::Vec3;
using engine::core::Handle;
using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::PhysicsLayers;
using Log = std::vector<std::string>;

class OwnerPlacedColliderTest : public PhysicsFixture {
 protected:
  // Whether a small probe at `point` finds `object`'s collider.
  bool FoundAt(const Vec3& point, const SceneObject& object) {
    std::array<Handle<Collider>, 4> buffer;
    const int count = Physics().OverlapBox(point, {0.05f, 0.05f, 0.05f}, Quat::Identity(), buffer, ~0u);
    for (int i = 0; i < count; ++i)
      if (&buffer[static_cast<std::size_t>(i)]->Object() == &object) return true;
    return false;
  }

  BoxCollider& PlacedBox(SceneObject& object) {
    auto& collider = *object.GetComponent<BoxCollider>();
    collider.SetPlacedByOwner(true);
    return collider;
  }
};

TEST_F(OwnerPlacedColliderTest, StaysWhereItsOwnerPutItWhateverItsTransformDoes) {
  auto& part = Box("Part", {1, 0, 0}, {1, 1, 1}, true);
  auto& collider = PlacedBox(part);
  // At first it is where its object was.
  EXPECT_TRUE(FoundAt({1, 0, 0}, part));

  part.GetTransform().SetPosition({10, 0, 0});
  EXPECT_TRUE(FoundAt({1, 0, 0}, part));
  EXPECT_FALSE(FoundAt({10, 0, 0}, part));

  // Placement, rotation and scale all come from the owner: half a unit turned by 45 degrees
  // and doubled reaches 1.41 along x.
  collider.PlaceAt({0, 0, 5}, Quat::AngleAxis(45.0f, Vec3::Up()), {2, 2, 2});
  EXPECT_FALSE(FoundAt({1, 0, 0}, part));
  EXPECT_TRUE(FoundAt({1.3f, 0, 5}, part));
  EXPECT_FALSE(FoundAt({1.5f, 0, 5}, part));

  // Following its transform again, it goes where the transform is now.
  collider.SetPlacedByOwner(false);
  EXPECT_TRUE(FoundAt({10, 0, 0}, part));
  part.GetTransform().SetPosition({20, 0, 0});
  EXPECT_TRUE(FoundAt({20, 0, 0}, part));
}

TEST_F(OwnerPlacedColliderTest, ASecondRegistrationStartsFromItsObjectAndKeepsTheMode) {
  auto& part = Box("Part", {0, 0, 0}, {1, 1, 1}, true);
  auto& collider = PlacedBox(part);
  part.GetTransform().SetPosition({3, 0, 0});
  collider.SetEnabled(false);
  // Placing a collider that is switched off does nothing.
  collider.PlaceAt({50, 0, 0}, Quat::Identity(), {1, 1, 1});
  collider.SetEnabled(true);
  EXPECT_TRUE(FoundAt({3, 0, 0}, part));
  EXPECT_FALSE(FoundAt({50, 0, 0}, part));

  part.GetTransform().SetPosition({6, 0, 0});
  EXPECT_TRUE(FoundAt({3, 0, 0}, part));
  collider.PlaceAt({6, 0, 0}, Quat::Identity(), {1, 1, 1});
  EXPECT_TRUE(FoundAt({6, 0, 0}, part));
}

TEST_F(OwnerPlacedColliderTest, ContactsFollowThePlacementsOfTheFrame) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
  auto& part = Box("Part", {0, 0, -3}, {0.5f, 0.5f, 0.5f}, true, 9);
  Listen(gate, "gate");
  Listen(part, "part");
  auto& collider = PlacedBox(part);

  Log all;
  for (int i = 0; i < 30; ++i) {
    const Vec3 position{0, 0, -3.0f + 0.2f * static_cast<float>(i)};
    collider.PlaceAt(position, Quat::Identity(), {1, 1, 1});
    // The transform wanders off somewhere else entirely; contacts do not follow it.
    part.GetTransform().SetPosition({100, 0, position.z});
    world.Step();
    const Log frame = TakeLog();
    all.insert(all.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(all, (Log{"gate+Part", "part+Gate", "gate-Part", "part-Gate"}));
}

// How the chain's parts are handed their placements: one by one without chain indices (a
// proxy each), one by one with them (neighbours share proxies), or together in two passes
// (PhysicsWorld::PlaceChain) split inside a run of shared proxies.
enum class Placing { Alone, Chained, Together };

// When a part's collider learns it is an owner-placed trigger: registered as a trigger and
// then handed to its owner, registered solid and switched over afterwards, or told both
// before it registers (a pooled part switched on).
enum class Registration { PlacedAfterwards, SwitchedAfterwards, SetBeforehand };

// A snake-like chain of owner-placed parts winding through triggers, solids and spheres,
// with the game's layers (parts never pair with parts). Played with each way of placing:
// every contact, box overlap and ray must come out the same, also while parts are inserted,
// cut away, switched off and moved to another layer, and with the world's room for its
// colliders made ahead (its runs then take member lists made in advance).
class ChainScene {
 public:
  explicit ChainScene(Placing placing, bool roomMadeAhead = false,
                      Registration registration = Registration::PlacedAfterwards)
      : _placing(placing), _registration(registration) {
    Physics().SetLayers(PhysicsLayers::Load(COIL_CONTENT_DIR "/Configs/PhysicsLayers.json"));
    _snake = &_world.CreateObject("Snake");
    _snake->SetLayer(6);
    _snake->AddComponent<engine::physics::PhysicsBody>();
    _snake->AddComponent<VolumeRecorder>(_log, "snake");
    for (int i = 0; i < 40; ++i) AddPart(i);
    for (int i = 0; i < 12; ++i) {
      const float x = i % 3 == 0 ? 0.0f : (i % 3 == 1 ? 1.5f : -1.5f);
      auto& item = Item("Food" + std::to_string(i), {x, 0, 3.0f + 2.5f * static_cast<float>(i)}, 11);
      item.AddComponent<BoxCollider>(Vec3{0.6f, 0.6f, 0.6f}, true);
      item.AddComponent<VolumeRecorder>(_log, "food");
    }
    for (int i = 0; i < 6; ++i) {
      auto& wall = Item("Wall" + std::to_string(i), {i % 2 == 0 ? 1.2f : -1.2f, 0, 8.0f + 6.0f * static_cast<float>(i)}, 8);
      wall.AddComponent<BoxCollider>(Vec3{1, 1, 0.4f}, false);
    }
    for (int i = 0; i < 4; ++i) {
      auto& ball = Item("Ball" + std::to_string(i), {0.8f, 0, 12.0f + 9.0f * static_cast<float>(i)}, 7);
      ball.AddComponent<engine::physics::SphereCollider>(0.5f, true);
      ball.AddComponent<VolumeRecorder>(_log, "ball");
    }
    if (roomMadeAhead) Physics().ReserveForColliders();
  }

  // One frame: the chain moves on along a wave, with the changes of that frame.
  void Step(int frame) {
    if (frame == 30) AddPart(5);                        // inserted mid-chain: indices shift
    if (frame == 60) CutFrom(30);                       // the tail cut away
    if (frame == 90) _parts[20]->SetEnabled(false);     // switched off, then on again
    if (frame == 100) _parts[20]->SetEnabled(true);
    if (frame == 120) _parts[3]->Object().SetLayer(8);  // no longer a part: pairs with parts now
    const float head = 0.15f * static_cast<float>(frame);
    std::vector<engine::physics::PhysicsWorld::ChainPlacement> placements;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
      const float z = head - 0.5f * static_cast<float>(i);
      const Vec3 position{1.4f * std::sin(0.3f * z), 0, z};
      _parts[i]->Object().GetTransform().SetPosition(position);
      if (_placing == Placing::Together) {
        placements.push_back({_parts[i], position});
      } else {
        _parts[i]->PlaceAt(position, Quat::Identity(), {1, 1, 1}, _placing == Placing::Chained ? static_cast<int>(i) : -1);
      }
    }
    if (_placing == Placing::Together) {
      const std::size_t split = std::min<std::size_t>(placements.size(), 21);
      const std::span<const engine::physics::PhysicsWorld::ChainPlacement> all(placements);
      engine::physics::PhysicsWorld::PlaceChain(all.first(split), 0, Quat::Identity(), {1, 1, 1});
      engine::physics::PhysicsWorld::PlaceChain(all.subspan(split), static_cast<int>(split), Quat::Identity(), {1, 1, 1});
    }
    _world.Step();
    Query(frame);
  }

  Log TakeLog() { return std::exchange(_log, {}); }

 private:
  engine::physics::PhysicsWorld& Physics() { return _world.System<engine::physics::PhysicsWorld>(); }

  SceneObject& Item(const std::string& name, const Vec3& position, int layer) {
    SceneObject& item = _world.CreateObject(name);
    item.SetLayer(layer);
    item.GetTransform().SetPosition(position);
    return item;
  }

  void AddPart(int index) {
    SceneObject& part = _world.CreateObject("Part" + std::to_string(_made++), _snake);
    part.SetLayer(9);
    const bool beforehand = _registration == Registration::SetBeforehand;
    if (beforehand) part.SetActive(false);
    auto& collider =
        part.AddComponent<BoxCollider>(Vec3{0.8f, 0.8f, 0.5f}, _registration != Registration::SwitchedAfterwards);
    collider.SetTrigger(true);
    collider.SetPlacedByOwner(true);
    if (beforehand) part.SetActive(true);
    _parts.insert(_parts.begin() + index, &collider);
  }

  void CutFrom(int index) {
    for (std::size_t i = static_cast<std::size_t>(index); i < _parts.size(); ++i) _world.Destroy(_parts[i]->Object());
    _parts.resize(static_cast<std::size_t>(index));
  }

  // Box overlaps along the chain and rays across it, written into the log.
  void Query(int frame) {
    std::array<Handle<Collider>, 3> buffer;
    for (int probe = 0; probe < 3; ++probe) {
      const Vec3 centre{0, 0, 0.15f * static_cast<float>(frame) - 4.0f * static_cast<float>(probe)};
      const int count = Physics().OverlapBox(centre, {1.2f, 0.5f, 1.2f}, Quat::Identity(), buffer, ~0u);
      std::ostringstream line;
      line << "box" << probe << ":";
      for (int i = 0; i < count; ++i) line << " " << buffer[static_cast<std::size_t>(i)]->Object().Name();
      _log.push_back(line.str());
    }
    engine::physics::RayHit hit;
    const Vec3 from{-5, 0, 0.15f * static_cast<float>(frame) - 2.0f};
    if (Physics().CastRay(from, {1, 0, 0}, 10.0f, common::MaskOfLayer(9), hit))
      _log.push_back("ray: " + hit.collider->Object().Name() + " " + std::to_string(hit.distance));
  }

  Placing _placing;
  Registration _registration;
  engine::core::World _world;
  Log _log;
  SceneObject* _snake = nullptr;
  std::vector<BoxCollider*> _parts;
  int _made = 0;
};

TEST(ChainedPartsTest, SharingProxiesAndPlacingTogetherChangeNoContactAndNoQueryAnswer) {
  ChainScene chained(Placing::Chained);
  ChainScene together(Placing::Together);
  ChainScene alone(Placing::Alone);
  ChainScene reserved(Placing::Together, true);
  int contacts = 0;
  for (int frame = 0; frame < 260; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    chained.Step(frame);
    together.Step(frame);
    alone.Step(frame);
    reserved.Step(frame);
    const Log expected = alone.TakeLog();
    ASSERT_EQ(chained.TakeLog(), expected);
    ASSERT_EQ(together.TakeLog(), expected);
    ASSERT_EQ(reserved.TakeLog(), expected);
    for (const std::string& line : expected) contacts += line.find('+') != std::string::npos ? 1 : 0;
  }
  // The scene is no empty stage: the chain meets most of what it passes.
  EXPECT_GT(contacts, 30);
}

TEST(ChainedPartsTest, WhenAPartLearnsItIsAPlacedTriggerChangesNoContactAndNoQueryAnswer) {
  ChainScene placedAfterwards(Placing::Chained, true, Registration::PlacedAfterwards);
  ChainScene switchedAfterwards(Placing::Chained, true, Registration::SwitchedAfterwards);
  ChainScene setBeforehand(Placing::Chained, true, Registration::SetBeforehand);
  for (int frame = 0; frame < 260; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    placedAfterwards.Step(frame);
    switchedAfterwards.Step(frame);
    setBeforehand.Step(frame);
    const Log expected = placedAfterwards.TakeLog();
    ASSERT_EQ(switchedAfterwards.TakeLog(), expected);
    ASSERT_EQ(setBeforehand.TakeLog(), expected);
  }
}

}  // namespace
}  // namespace coiltest
