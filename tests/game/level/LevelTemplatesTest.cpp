/*
 * Loads level templates from the content directory, instantiates them in a world that also holds a
 * test snake, and checks the layers, trigger boxes and components that come out. GameStore builds
 * the type registry and the store, the fixture hands that store to its world, and Place turns a
 * template path into a live object or throws. The gate test goes further: it runs each gate's
 * sequence on a fresh snake and then measures the body and the head. New numbers in a gate
 * template therefore need new numbers in its case table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelTestSupport.h"
#include "common/LayerType.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderTypes.h"
#include "game/level/CollisionHandler.h"
#include "game/level/LevelTypes.h"
#include "game/level/TriggersSequence.h"
#include "game/snake/control/ControlTypes.h"
#include "game/snake/control/Food.h"
#include "game/snake/movement/MovementTypes.h"
#include "game/snake/movement/RotationElement.h"

namespace {

using common::LayerType;
using engine::core::SceneObject;

// Fills one registry with the engine, physics, render, movement, control and level types before
// the store is created over it, so the store can resolve the component types these templates use.
std::shared_ptr<engine::assets::ResourceStore> GameStore() {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  engine::assets::RegisterEngineTypes(*registry);
  engine::physics::RegisterPhysicsTypes(*registry);
  engine::render::RegisterRenderTypes(*registry);
  game::snake::movement::RegisterMovementTypes(*registry);
  game::snake::control::RegisterControlTypes(*registry);
  game::level::RegisterLevelTypes(*registry);
  return engine::assets::ResourceStore::Create(registry, COIL_CONTENT_DIR);
}

// The game's own content, placed in a world next to a snake.
struct TemplatesFixture : ::testing::Test, leveltest::SnakeWorld {
  std::shared_ptr<engine::assets::ResourceStore> store = GameStore();
  // Place reads its errors from here, so a failed load shows the engine's own messages in the test
  // output.
  engine::core::LogCapture log;

  // Rides copy their element's main point, which needs the world's type registry.
  TemplatesFixture() { world.System<engine::assets::AssetServices>().SetStore(store); }

  // Returns a reference, so it has no way to hand back a missing object. A failed load or a failed
  // instantiation first becomes test failures carrying the logged errors, then an exception that
  // ends the test.
  SceneObject& Place(const std::string& path) {
    auto asset = store->Load<engine::assets::Template>(path);
    SceneObject* placed = asset != nullptr ? asset->Instantiate(world) : nullptr;
    if (placed == nullptr) {
      for (const auto& line : log.Errors()) ADD_FAILURE() << line;
      throw std::runtime_error("cannot place " + path);
    }
    return *placed;
  }

  // Looks at the object itself, not its children. A missing box gives false instead of a null
  // dereference, so callers can use it directly in an expectation.
  static bool HasTriggerBox(const SceneObject& object) {
    auto* box = object.GetComponent<engine::physics::BoxCollider>();
    return box != nullptr && box->IsTrigger();
  }
};

TEST_F(TemplatesFixture, GatesChangeTheSnakeTheWayTheirNamesSay) {
  struct Case {
    // nodesAdded is relative to the count before the gate runs, while width and headScale are the
    // absolute values expected afterwards. The snake starts at 1 for both, so 1.0 means unchanged
    // and 1.3 means 0.3 was added.
    const char* path;
    int nodesAdded;
    float width;
    float headScale;
  };
  const Case cases[] = {
      {"Templates/Level/GateWider", 0, 1.3f, 1.0f},     {"Templates/Level/GateNarrower", 0, 0.7f, 1.0f},
      {"Templates/Level/GateLonger", 10, 1.0f, 1.0f},   {"Templates/Level/GateShorter", -5, 1.0f, 1.0f},
      {"Templates/Level/GateBiggerHead", 0, 1.0f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new snake for each case, hiding the fixture's own member of the same name. With a shared
    // one the effects would pile up: wider and then narrower would end at 1.0 instead of 0.7.
    leveltest::SnakeWorld snake;
    // Place would put the gate in the fixture's world, so the template is instantiated by hand in
    // the world of this case's snake.
    SceneObject& gate = [&]() -> SceneObject& {
      auto asset = store->Load<engine::assets::Template>(c.path);
      if (asset == nullptr) throw std::runtime_error("cannot load");
      return *asset->Instantiate(snake.world);
    }();
    EXPECT_EQ(gate.Layer(), static_cast<int>(LayerType::InteractiveItems));
    // Must be an assertion that stops the test, because the box is dereferenced further down to
    // see whether it was switched off.
    ASSERT_TRUE(HasTriggerBox(gate));
    auto* sequence = gate.GetComponent<game::level::TriggersSequence>();
    ASSERT_NE(sequence, nullptr);

    const int before = snake.NodeCount();
    sequence->Execute(*snake.model, *snake.view);
    // Twenty frames, enough for the added nodes, the head scale and the shrinking visuals to
    // settle before they are compared.
    snake.Seconds(1.0f);
    EXPECT_EQ(snake.NodeCount(), before + c.nodesAdded);
    EXPECT_FLOAT_EQ(snake.model->NodeScaleMultiplier(), c.width);
    EXPECT_NEAR(snake.head.GetTransform().LocalScale().x, c.headScale, 1e-4f);
    // Fired once: the collider is off and the visuals have shrunk away.
    EXPECT_FALSE(gate.GetComponent<engine::physics::BoxCollider>()->Enabled());
    EXPECT_FALSE(gate.FindChild("Panel")->ActiveSelf());
    EXPECT_FALSE(gate.FindChild("Frame")->ActiveSelf());
  }
}

TEST_F(TemplatesFixture, FoodIsATriggerOnTheFoodLayerThatGrowsTheBody) {
  SceneObject& food = Place("Templates/Level/Food");
  EXPECT_EQ(food.Layer(), static_cast<int>(LayerType::Food));
  EXPECT_TRUE(HasTriggerBox(food));
  auto* item = food.GetComponent<game::snake::control::Food>();
  ASSERT_NE(item, nullptr);
  EXPECT_GT(item->LengthEffect(), 0.0f);
  EXPECT_NE(item->GetScaleEffect(), nullptr);
  // Both lookups are dereferenced at once, so the template has to keep a child named Mesh that
  // carries a drawer.
  EXPECT_NE(food.FindChild("Mesh")->GetComponent<engine::render::MeshDrawer>()->GetMaterial(), nullptr);
}

TEST_F(TemplatesFixture, FinishAndDeathVolumesRelayTheirContacts) {
  for (const char* path : {"Templates/Level/Finish", "Templates/Level/DeathVolume"}) {
    SCOPED_TRACE(path);
    SceneObject& volume = Place(path);
    EXPECT_TRUE(HasTriggerBox(volume));
    EXPECT_NE(volume.GetComponent<game::level::CollisionHandler>(), nullptr);
  }
}

TEST_F(TemplatesFixture, AnObstacleIsASolidVisibleBoxOnTheObstacleLayer) {
  SceneObject& obstacle = Place("Templates/Level/Obstacle");
  EXPECT_EQ(obstacle.Layer(), static_cast<int>(LayerType::Obstacles));
  ASSERT_NE(obstacle.GetComponent<engine::physics::BoxCollider>(), nullptr);
  EXPECT_NE(obstacle.FindChild("Mesh")->GetComponent<engine::render::MeshDrawer>(), nullptr);
}

TEST_F(TemplatesFixture, RotationElementsOfferARide) {
  for (const char* path : {"Templates/Level/RotationElement", "Templates/Level/FallingRotationElement"}) {
    SCOPED_TRACE(path);
    SceneObject& placed = Place(path);
    // The falling post carries its element on the pivot it tips about.
    auto* rotation = placed.GetComponentInChildren<game::snake::movement::RotationElement>();
    ASSERT_NE(rotation, nullptr);
    EXPECT_TRUE(HasTriggerBox(rotation->Object()));
    EXPECT_NE(rotation->GetMovement({0, 0, -1}), nullptr);
  }
}

}  // namespace
