#include <functional>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/SphereCollider.h"

namespace coiltest {
namespace {

using common::Vec3;
using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::PhysicsBody;
using engine::physics::PhysicsLayers;
using Log = std::vector<std::string>;

// Runs `action` with the collider it heard, the first time it hears anything; logs as "act+X".
class ActingListener : public engine::core::Component, public engine::physics::IVolumeListener {
 public:
  ActingListener(Log& log, std::function<void(Collider&)> action) : _log(log), _action(std::move(action)) {}
  void OnVolumeEntered(Collider& other) override {
    _log.push_back("act+" + other.Object().Name());
    if (_action) std::exchange(_action, nullptr)(other);
  }

 private:
  Log& _log;
  std::function<void(Collider&)> _action;
};

class TriggerVolumeTest : public PhysicsFixture {
 protected:
  Log StepAndTakeLog() {
    world.Step();
    return TakeLog();
  }
};

TEST_F(TriggerVolumeTest, MovingBoxEntersAndLeavesATriggerOnceEach) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
  auto& mover = Box("Mover", {0, 0, -3}, {0.5f, 0.5f, 0.5f}, false);
  Listen(gate, "gate");
  Listen(mover, "mover");

  Log all;
  for (int i = 0; i < 30; ++i) {
    mover.GetTransform().SetPosition({0, 0, -3.0f + 0.2f * static_cast<float>(i)});
    const Log frame = StepAndTakeLog();
    all.insert(all.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(all, (Log{"gate+Mover", "mover+Gate", "gate-Mover", "mover-Gate"}));
}

TEST_F(TriggerVolumeTest, ContactsNeedATriggerAndRealPenetration) {
  Box("SolidA", {0, 0, 0}, {1, 1, 1}, false);
  Listen(Box("SolidB", {0.5f, 0, 0}, {1, 1, 1}, false), "solid");
  // The sphere's bounding box reaches the box's corner, the sphere does not.
  auto& ball = world.CreateObject("Ball");
  ball.GetTransform().SetPosition({1.2f, 1.2f, 0});
  ball.AddComponent<engine::physics::SphereCollider>(0.6f, true);
  Listen(ball, "ball");
  EXPECT_EQ(StepAndTakeLog(), Log{});

  ball.GetTransform().SetPosition({1.2f, 0.5f, 0});
  EXPECT_EQ(StepAndTakeLog(), (Log{"solid+Ball", "ball+SolidB"}));
}

// Whether a trigger touches a solid is decided by the shapes themselves, for every pair of
// kinds, however much their bounding boxes overlap.
TEST_F(TriggerVolumeTest, ContactsTestTheShapesOfEveryKindOfPair) {
  enum class Kind { Box, Sphere, Quad };
  struct Case {
    const char* name;
    Kind trigger;
    Kind solid;
    Vec3 solidPosition;
    common::Quat solidRotation;
    bool touching;
  };
  const common::Quat diagonal = common::Quat::AngleAxis(45.0f, Vec3::Up());
  const Case cases[] = {
      // Unit boxes: the turned one reaches 0.707 along x.
      {"boxes apart", Kind::Box, Kind::Box, {1.25f, 0, 0}, diagonal, false},
      {"boxes touching by a corner", Kind::Box, Kind::Box, {1.15f, 0, 0}, diagonal, true},
      {"box and sphere off its corner", Kind::Box, Kind::Sphere, {0.9f, 0.9f, 0}, common::Quat::Identity(), false},
      {"box and sphere at its face", Kind::Box, Kind::Sphere, {0.85f, 0, 0}, common::Quat::Identity(), true},
      {"spheres apart", Kind::Sphere, Kind::Sphere, {0.85f, 0.85f, 0}, common::Quat::Identity(), false},
      {"spheres touching", Kind::Sphere, Kind::Sphere, {0.6f, 0.6f, 0}, common::Quat::Identity(), true},
      {"box above a floor", Kind::Box, Kind::Quad, {0, -0.6f, 0}, common::Quat::Identity(), false},
      {"box sunk into a floor", Kind::Box, Kind::Quad, {0, -0.4f, 0}, common::Quat::Identity(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::core::World caseWorld;
    const auto add = [&](const char* name, Kind kind, bool trigger) -> SceneObject& {
      SceneObject& object = caseWorld.CreateObject(name);
      switch (kind) {
        case Kind::Box: object.AddComponent<BoxCollider>(Vec3::One(), trigger); break;
        case Kind::Sphere: object.AddComponent<engine::physics::SphereCollider>(0.5f, trigger); break;
        case Kind::Quad:
          object.AddComponent<engine::physics::MeshCollider>(engine::physics::CollisionMesh::Quad(4, 4));
          break;
      }
      return object;
    };
    Listen(add("Trigger", c.trigger, true), "trigger");
    SceneObject& solid = add("Solid", c.solid, false);
    solid.GetTransform().SetPositionAndRotation(c.solidPosition, c.solidRotation);
    caseWorld.Step();
    EXPECT_EQ(TakeLog(), c.touching ? Log{"trigger+Solid"} : Log{});
  }
}

// A collider that only moves keeps its Bullet basis and its box's reach; one that turns,
// grows, shifts its centre or rescales must reach as far as its shape now does, in the frame
// it changes and in the moves after. The plank creeps along z every frame, so each change
// comes between plain moves; the post is touched only while the plank reaches x = 0.65.
TEST_F(TriggerVolumeTest, ACollidersBoxFollowsItsTurnsAndResizesBetweenMoves) {
  auto& post = Box("Post", {0.75f, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
  auto& plank = Box("Plank", {0, 0, 0}, {1, 1, 1}, false);
  Listen(post, "post");
  auto& box = *plank.GetComponent<BoxCollider>();
  engine::core::Transform& placed = plank.GetTransform();
  const common::Quat diagonal = common::Quat::AngleAxis(45.0f, Vec3::Up());
  struct Step {
    const char* what;
    std::function<void()> change;
    bool touching;
  };
  const std::vector<Step> steps = {
      {"apart", [] {}, false},
      {"moves", [] {}, false},
      {"turns: its corner reaches 0.707", [&] { placed.SetRotation(diagonal); }, true},
      {"moves turned", [] {}, true},
      {"turns back", [&] { placed.SetRotation(common::Quat::Identity()); }, false},
      {"moves straight", [] {}, false},
      {"grows to 0.7", [&] { box.SetSize({1.4f, 1, 1}); }, true},
      {"moves grown", [] {}, true},
      {"shrinks", [&] { box.SetSize({1, 1, 1}); }, false},
      {"moves shrunk", [] {}, false},
      {"centre shifts to reach 0.7", [&] { box.SetCentre({0.2f, 0, 0}); }, true},
      {"moves shifted", [] {}, true},
      {"rescaled to reach 0.35", [&] { placed.SetLocalScale({0.5f, 1, 1}); }, false},
      {"moves rescaled", [] {}, false},
      {"turns rescaled: reaches 0.60", [&] { placed.SetRotation(diagonal); }, false},
      {"rescaled back and turned: reaches 0.85", [&] { placed.SetLocalScale({1, 1, 1}); }, true},
      {"moves at last", [] {}, true},
  };
  bool touching = false;
  float z = 0.0f;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    z += 0.001f;
    placed.SetPosition({0, 0, z});
    for (const std::string& entry : StepAndTakeLog()) {
      if (entry == "post+Plank") touching = true;
      if (entry == "post-Plank") touching = false;
    }
    EXPECT_EQ(touching, step.touching);
  }
}

TEST_F(TriggerVolumeTest, ContactsOfChildCollidersReachTheBodysObject) {
  auto& snake = world.CreateObject("Snake");
  snake.AddComponent<PhysicsBody>();
  Listen(snake, "snake");
  auto& head = Box("Head", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 6, &snake);
  (void)head;
  auto& part = Box("Part", {0, 0, -1}, {0.5f, 0.5f, 0.5f}, true, 9, &snake);
  Listen(part, "part");
  // The root's own collider is heard by the root once, not twice.
  snake.AddComponent<BoxCollider>(Vec3{0.4f, 0.4f, 0.4f}, true);
  auto& food = Box("Food", {0, 0, 5}, {0.5f, 0.5f, 0.5f}, true, 11);
  Listen(food, "food");
  EXPECT_EQ(StepAndTakeLog(), Log{});
  std::vector<Collider*> colliders;
  snake.GetComponent<PhysicsBody>()->GetColliders(colliders);
  EXPECT_EQ(colliders.size(), 3u);

  food.GetTransform().SetPosition({0, 0, -1});
  EXPECT_EQ(StepAndTakeLog(), (Log{"part+Food", "snake+Food", "food+Part"}));

  food.GetTransform().SetPosition({0, 0, 0});
  EXPECT_EQ(StepAndTakeLog(), (Log{"part-Food", "snake-Food", "food-Part", "snake+Food", "food+Head", "snake+Food",
                                   "food+Snake"}));
}

TEST_F(TriggerVolumeTest, CollidersOfOneBodyNeverTouchEachOther) {
  auto& snake = world.CreateObject("Snake");
  auto& body = snake.AddComponent<PhysicsBody>();
  Listen(Box("A", {0, 0, 0}, {1, 1, 1}, true, 0, &snake), "a");
  Box("B", {0.5f, 0, 0}, {1, 1, 1}, true, 0, &snake);
  EXPECT_EQ(StepAndTakeLog(), Log{});

  // Without the body they are two volumes like any others.
  body.SetEnabled(false);
  EXPECT_EQ(StepAndTakeLog(), (Log{"a+B"}));
}

TEST_F(TriggerVolumeTest, CollisionMatrixSuppressesLayerPairs) {
  PhysicsLayers layers;
  layers.SetCollides(9, 9, false);
  Physics().SetLayers(layers);
  Listen(Box("PartA", {0, 0, 0}, {1, 1, 1}, true, 9), "a");
  Box("PartB", {0.5f, 0, 0}, {1, 1, 1}, true, 9);
  auto& food = Box("Food", {0, 0, 3}, {1, 1, 1}, true, 11);
  EXPECT_EQ(StepAndTakeLog(), Log{});

  food.GetTransform().SetPosition({0, 0, 0.5f});
  EXPECT_EQ(StepAndTakeLog(), (Log{"a+Food"}));

  // A matrix changed later ends pairs it now excludes.
  layers.SetCollides(9, 11, false);
  Physics().SetLayers(layers);
  EXPECT_EQ(StepAndTakeLog(), (Log{"a-Food"}));
}

TEST_F(TriggerVolumeTest, ChangingLayersMovesCollidersInAndOutOfContacts) {
  PhysicsLayers layers;
  for (int other = 0; other < PhysicsLayers::kCount; ++other) layers.SetCollides(10, other, false);
  Physics().SetLayers(layers);
  auto& pad = Box("Pad", {0, 0, 0}, {2, 2, 2}, true, 10);
  Listen(Box("Mover", {0, 0, 0}, {1, 1, 1}, false), "mover");
  const auto padOnRay = [this](int layer) {
    return Physics().CastRay({0, 5, 0}, Vec3::Down(), 10.0f, common::MaskOfLayer(layer));
  };
  EXPECT_EQ(StepAndTakeLog(), Log{});
  EXPECT_TRUE(padOnRay(10));

  // Queries see a new layer at once, contacts at the next physics stage.
  pad.SetLayer(11);
  EXPECT_FALSE(padOnRay(10));
  EXPECT_TRUE(padOnRay(11));
  EXPECT_EQ(StepAndTakeLog(), (Log{"mover+Pad"}));

  pad.SetLayer(10);
  EXPECT_EQ(StepAndTakeLog(), (Log{"mover-Pad"}));
  EXPECT_TRUE(padOnRay(10));
}

// What happens to a touching pair when one side is switched off between frames: the contact
// ends without OnVolumeLeft, and switching back on enters anew.
TEST_F(TriggerVolumeTest, SwitchingOffBetweenFramesEndsContactsSilently) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> off;
    std::function<void(SceneObject&)> on;  // empty: the object is gone
  };
  const Case cases[] = {
      {"disable collider", [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); },
       [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(true); }},
      {"deactivate object", [](SceneObject& o) { o.SetActive(false); }, [](SceneObject& o) { o.SetActive(true); }},
      {"deactivate parent", [](SceneObject& o) { o.Parent()->SetActive(false); },
       [](SceneObject& o) { o.Parent()->SetActive(true); }},
      {"destroy object", [this](SceneObject& o) { world.Destroy(o); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    Listen(volume, "vol");
    auto& holder = world.CreateObject("Holder");
    auto& mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, false, 0, &holder);
    Listen(mover, "mover");
    EXPECT_EQ(StepAndTakeLog(), (Log{"vol+Mover", "mover+Volume"}));

    c.off(mover);
    EXPECT_EQ(StepAndTakeLog(), Log{});
    EXPECT_EQ(StepAndTakeLog(), Log{});
    if (c.on) {
      c.on(mover);
      EXPECT_EQ(StepAndTakeLog(), (Log{"vol+Mover", "mover+Volume"}));
    }
    world.Destroy(volume);
    world.Destroy(holder);
    world.Step();
    TakeLog();
    EXPECT_EQ(Physics().ColliderCount(), 0);
  }
}

// A collider switched off or destroyed inside a callback receives and causes no further
// callbacks that frame, nor later: a gate fires once, a food item is eaten once.
TEST_F(TriggerVolumeTest, SwitchingOffInsideACallbackStopsFurtherCallbacks) {
  struct Case {
    const char* name;
    bool actOnOther;  // on the collider that entered instead of the volume itself
    std::function<void(Collider&)> action;
    Log expected;
  };
  const auto disable = [](Collider& c) { c.SetEnabled(false); };
  const auto deactivate = [](Collider& c) { c.Object().SetActive(false); };
  const auto destroy = [](Collider& c) { c.GetWorld().Destroy(c.Object()); };
  const Log volumeGone{"act+Mover1"};
  const Log firstMoverGone{"act+Mover1", "act+Mover2", "vol+Mover2", "mover2+Volume"};
  const Case cases[] = {
      {"volume disables its collider", false, disable, volumeGone},
      {"volume deactivates itself", false, deactivate, volumeGone},
      {"volume destroys itself", false, destroy, volumeGone},
      {"volume disables the mover", true, disable, firstMoverGone},
      {"volume deactivates the mover", true, deactivate, firstMoverGone},
      {"volume destroys the mover", true, destroy, firstMoverGone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    auto* volumeCollider = volume.GetComponent<Collider>();
    volume.AddComponent<ActingListener>(log, [&c, volumeCollider](Collider& other) {
      c.action(c.actOnOther ? other : *volumeCollider);
    });
    Listen(volume, "vol");
    auto& mover1 = Box("Mover1", {0, 0, 5}, {1, 1, 1}, false);
    auto& mover2 = Box("Mover2", {0, 0, 5}, {1, 1, 1}, false);
    Listen(mover1, "mover1");
    Listen(mover2, "mover2");
    const engine::core::Handle<SceneObject> alive[] = {&volume, &mover1, &mover2};
    EXPECT_EQ(StepAndTakeLog(), Log{});

    mover1.GetTransform().SetPosition({0, 0, 0.5f});
    mover2.GetTransform().SetPosition({0, 0, -0.5f});
    EXPECT_EQ(StepAndTakeLog(), c.expected);
    EXPECT_EQ(StepAndTakeLog(), Log{});

    for (const engine::core::Handle<SceneObject>& o : alive)
      if (o) world.Destroy(*o);
    world.Step();
    TakeLog();
  }
}

// A long body runs through food, a gate and over the road with the game's layer file: its
// root hears each item once, because eating deactivates the food and the gate disables its own
// collider, although every part of the body passes through them.
TEST_F(TriggerVolumeTest, LongBodyMeetsEachItemOnceWithTheGameLayers) {
  Physics().SetLayers(PhysicsLayers::Load(COIL_CONTENT_DIR "/Configs/PhysicsLayers.json"));
  auto& road = Box("Road", {0, -0.5f, 0}, {10, 1, 200}, false, 10);
  Listen(road, "road");
  auto& snake = world.CreateObject("Snake");
  snake.SetLayer(6);
  snake.AddComponent<PhysicsBody>();
  snake.AddComponent<ActingListener>(log, nullptr);
  // The root eats: it deactivates every food item it hears of.
  struct Eater : engine::core::Component, engine::physics::IVolumeListener {
    void OnVolumeEntered(Collider& other) override {
      if (other.Layer() == 11) other.Object().SetActive(false);
    }
  };
  snake.AddComponent<Eater>();
  for (int i = 0; i < 50; ++i) Box("SnakePart_" + std::to_string(i), {0, 0.25f, -0.5f * i}, {0.5f, 0.5f, 0.5f}, true, 9, &snake);
  for (int i = 0; i < 3; ++i) Box("Food" + std::to_string(i), {0, 0.25f, 5.0f + 3.0f * i}, {0.5f, 0.5f, 0.5f}, true, 11);
  auto& gate = Box("Gate", {0, 0.5f, 15}, {4, 2, 0.2f}, true, 7);
  auto* gateCollider = gate.GetComponent<Collider>();
  gate.AddComponent<ActingListener>(log, [gateCollider](Collider&) { gateCollider->SetEnabled(false); });

  Log all;
  for (int frame = 0; frame < 400; ++frame) {
    snake.GetTransform().Translate({0, 0, 0.1f}, engine::core::Space::World);
    const Log step = StepAndTakeLog();
    all.insert(all.end(), step.begin(), step.end());
  }
  EXPECT_EQ(all, (Log{"act+Food0", "act+Food1", "act+Food2", "act+Gate", "act+SnakePart_0"}));
}

TEST_F(TriggerVolumeTest, QueriesInsideACallbackSeeObjectsWhereTheyAreNow) {
  auto& wall = Box("Wall", {0, 0, 50}, {1, 1, 1}, false, 8);
  bool rayHit = false;
  auto& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  volume.AddComponent<ActingListener>(log, [&](Collider&) {
    wall.GetTransform().SetPosition({0, 0, 3});
    rayHit = wall.GetWorld().System<engine::physics::PhysicsWorld>().CastRay({0, 0, 0}, Vec3::Forward(), 5.0f,
                                                                            common::MaskOfLayer(8));
  });
  Box("Mover", {0, 0, 0}, {1, 1, 1}, false);
  world.Step();
  EXPECT_TRUE(rayHit);
}

TEST_F(TriggerVolumeTest, ListenerErrorsAreLoggedAndOthersStillHear) {
  struct Thrower : engine::core::Component, engine::physics::IVolumeListener {
    void OnVolumeEntered(Collider&) override { throw std::runtime_error("bad handler"); }
  };
  engine::core::LogCapture capture;
  auto& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  volume.AddComponent<Thrower>();
  Listen(volume, "vol");
  Listen(Box("Mover", {0, 0, 0}, {1, 1, 1}, false), "mover");
  EXPECT_EQ(StepAndTakeLog(), (Log{"vol+Mover", "mover+Volume"}));
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].message.find("bad handler"), std::string::npos);
}

TEST_F(TriggerVolumeTest, CollidersAddedInsideACallbackJoinTheNextFrame) {
  auto& volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
  volume.AddComponent<ActingListener>(log, [this](Collider&) {
    // Enough new colliders to move the physics world's storage around mid-delivery.
    for (int i = 0; i < 50; ++i) Box("Late" + std::to_string(i), {0, 0, 0}, {1, 1, 1}, false);
  });
  Listen(volume, "vol");
  Box("Mover", {0, 0, 0}, {1, 1, 1}, false);
  EXPECT_EQ(StepAndTakeLog(), (Log{"act+Mover", "vol+Mover"}));
  const Log next = StepAndTakeLog();
  ASSERT_EQ(next.size(), 100u);  // both listeners of the volume hear each of them
  EXPECT_EQ(next[0], "act+Late0");
  EXPECT_EQ(next[1], "vol+Late0");
}

}  // namespace
}  // namespace coiltest
