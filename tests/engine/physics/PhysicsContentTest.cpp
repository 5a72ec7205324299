/*
 * Checks how physics reads its content: layer files, collision meshes and the collider fields of
 * data files. Layers and meshes are first parsed directly; one fixture then builds colliders
 * through the type registry and proves the result with rays, and another writes a layer file into
 * a temporary folder for a world's physics to pick up. A direct parse reports bad input by
 * throwing, a failed field read collects errors in the read context, and a world's physics logs
 * the problem and goes on with the built-in layers. The wording of these messages is part of what
 * is tested.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsLoaders.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"

namespace coiltest {
namespace {

using common::LayerType;
using common::MaskOf;
using common::Vec3;
using engine::physics::CollisionMesh;
using engine::physics::PhysicsLayers;

int L(LayerType layer) { return static_cast<int>(layer); }

TEST(PhysicsLayersTest, GameLayerFileHasTheBuiltInNumbersAndMatrix) {
  // The game's own layer file is read here, not a fixture, so renaming a layer in it fails this
  // test unless the built-in names change with it.
  const PhysicsLayers layers = PhysicsLayers::Load(COIL_CONTENT_DIR "/Configs/PhysicsLayers.json");
  EXPECT_EQ(layers.NameToLayer("Ground"), 10);
  EXPECT_EQ(layers.MaskOf({"Ground"}), MaskOf(LayerType::Ground));
  // A name that no layer has adds no bit and raises no error: the mask is that of the two known
  // names.
  EXPECT_EQ(layers.MaskOf({"Food", "SnakePart", "NoSuchLayer"}), MaskOf(LayerType::Food) | MaskOf(LayerType::SnakePart));
  // A default-constructed PhysicsLayers holds the built-in names, so each number must carry the
  // same name in the file and in the code.
  for (int layer = 0; layer < PhysicsLayers::kCount; ++layer)
    EXPECT_EQ(layers.Name(layer), PhysicsLayers().Name(layer)) << "layer " << layer;

  EXPECT_FALSE(layers.Collides(L(LayerType::SnakePart), L(LayerType::SnakePart)));
  EXPECT_FALSE(layers.Collides(L(LayerType::SnakePart), L(LayerType::Ground)));
  EXPECT_FALSE(layers.Collides(L(LayerType::Default), L(LayerType::Ground)));
  EXPECT_TRUE(layers.Collides(L(LayerType::SnakePart), L(LayerType::Food)));
  EXPECT_TRUE(layers.Collides(L(LayerType::Snake), L(LayerType::InteractiveItems)));
  EXPECT_TRUE(layers.QueriesHitTriggers());

  // The names are cleared first, so Food can stand at 11 only because CopyNamesTo put it there.
  engine::assets::LayerNames names;
  names.ClearAll();
  layers.CopyNamesTo(names);
  EXPECT_EQ(names.IndexOf("Food"), 11);
}

TEST(PhysicsLayersTest, MalformedFilesNameTheFileThePlaceAndTheProblem) {
  struct Case {
    const char* text;
    const char* where;
  };
  // Each message gives the file, then the path to the bad value inside the JSON, then the problem.
  // The first text is 27 characters long and breaks off after its comma, so the error is at column
  // 28, one past the end.
  const Case cases[] = {
      {R"({"layers": {"Ground": 10}, )", "Layers.json: invalid JSON at line 1, column 28"},
      {R"([1, 2])", "Layers.json: /: expected an object"},
      {R"({"layerz": {}})", "Layers.json: /layerz: unknown field"},
      {R"({"layers": {"Ground": 32}})", "Layers.json: /layers/Ground: layer number 32 is outside 0 to 31"},
      {R"({"layers": {"Ground": "ten"}})", "Layers.json: /layers/Ground: expected a layer number"},
      {R"({"layers": {"A": 3, "B": 3}})", "Layers.json: /layers/B: layer 3 is already named \"A\""},
      {R"({"ignoredPairs": [["Ground", "Lava"]]})", "Layers.json: /ignoredPairs/0/1: unknown layer \"Lava\""},
      {R"({"ignoredPairs": [["Ground"]]})", "Layers.json: /ignoredPairs/0: expected [layer, layer]"},
      {R"({"queriesHitTriggers": 1})", "Layers.json: /queriesHitTriggers: expected true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      PhysicsLayers::Parse(c.text, "Layers.json");
      // Reached only when Parse accepts the text; without it a case that throws nothing would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the very start, so the message must
      // begin with the expected text but may go on with further detail.
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
  EXPECT_THROW(PhysicsLayers::Load("/no/such/Layers.json"), std::runtime_error);
}

TEST(PhysicsLayersTest, WildcardPairsAndRenamedLayers) {
  const PhysicsLayers layers = PhysicsLayers::Parse(
      R"({"layers": {"Road": 3, "Coin": 20}, "ignoredPairs": [["*", "Road"]], "queriesHitTriggers": false})", "x");
  // The file's own list of layers replaces the built-in names instead of adding to them, so Ground
  // is unknown here and gives -1.
  EXPECT_EQ(layers.NameToLayer("Ground"), -1);
  EXPECT_EQ(layers.NameToLayer("Coin"), 20);
  // The star stands for every layer, Road itself included, so the loop also covers the pair 3 and
  // 3. Pairs that the file does not list still collide, as 20 with 20 does below.
  for (int layer = 0; layer < PhysicsLayers::kCount; ++layer) EXPECT_FALSE(layers.Collides(layer, 3));
  EXPECT_TRUE(layers.Collides(20, 20));
  EXPECT_FALSE(layers.QueriesHitTriggers());
}

TEST(CollisionMeshTest, MeshFilesAndPrimitives) {
  const auto wedge = CollisionMesh::Load(COIL_TEST_SOURCE_DIR "/fixtures/Wedge.json");
  EXPECT_EQ(wedge->TriangleCount(), 2);
  try {
    // With 3 vertices the valid indices are 0 to 2. The path in the message points at the third
    // corner of the first triangle.
    CollisionMesh::Load(COIL_TEST_SOURCE_DIR "/fixtures/BadIndex.json");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("BadIndex.json: /triangles/0/2: vertex index 3 is outside the 3 vertices"), std::string::npos)
        << message;
  }
  // Both indices name the one vertex that exists, but two indices do not make a whole triangle.
  EXPECT_THROW(CollisionMesh({{0, 0, 0}}, {0, 0}), std::invalid_argument);
  // A wedge has two triangular ends and three four-sided faces of two triangles each: 2 + 3 * 2 =
  // 8. The box has six such faces, hence 12.
  EXPECT_EQ(CollisionMesh::Primitive("Ramp")->TriangleCount(), 8);
  EXPECT_EQ(CollisionMesh::Primitive("Plane")->TriangleCount(), 2);
  EXPECT_EQ(CollisionMesh::Primitive("Box")->TriangleCount(), 12);
  // An unknown primitive gives null and does not throw; the mesh collider has to cope with that.
  EXPECT_EQ(CollisionMesh::Primitive("Teapot"), nullptr);
}

class ColliderContentTest : public PhysicsFixture {
 protected:
  // The members are initialised before this body runs, so the types and loaders are added to a
  // registry and store that already exist.
  ColliderContentTest() {
    engine::physics::RegisterPhysicsTypes(*registry);
    engine::physics::AddPhysicsLoaders(*store);
  }

  // Adds a component of the registered class and reads its fields from `fields`; assets come
  // from this folder's fixtures.
  engine::core::Component& AddFromData(engine::core::SceneObject& object, const char* type, const nlohmann::json& fields,
                                       std::vector<engine::assets::AssetError>* errors = nullptr) {
    const engine::assets::ComponentType* entry = registry->FindComponent(type);
    EXPECT_NE(entry, nullptr) << type;
    // The batch lasts until this function returns, so the fields are filled in before the new
    // component registers with physics. Ending it earlier would register a collider with its
    // default shape.
    engine::core::World::CreationBatch batch(world);
    engine::core::Component& component = entry->AddTo(object);
    engine::assets::ReadContext context(*registry, store.get(), "Templates/Test.json", "/components/0/fields");
    engine::assets::ReadFieldsFrom(entry->Fields(), entry->FieldOwner(component), fields, context, type);
    // A caller that expects errors passes a vector and checks them itself; for the others a single
    // error fails the test.
    if (errors != nullptr) {
      *errors = context.Errors();
    } else {
      EXPECT_TRUE(context.Errors().empty()) << context.Errors().front().Message();
    }
    return component;
  }

  // Must stay above the store, whose initialiser uses it: members are initialised in the order
  // they are declared.
  std::shared_ptr<engine::assets::TypeRegistry> registry = std::make_shared<engine::assets::TypeRegistry>();
  std::shared_ptr<engine::assets::ResourceStore> store =
      engine::assets::ResourceStore::Create(registry, COIL_TEST_SOURCE_DIR "/fixtures");
};

TEST_F(ColliderContentTest, CollidersReadTheirFieldsFromData) {
  // The data's box spans -2 to 2 along x and 0 to 2 along y, so the ray below at (1.9, 1.9) passes
  // just inside one corner. The box is a trigger, which the ray meets because queries count
  // triggers by default.
  auto& gate = world.CreateObject("Gate");
  auto& box = static_cast<engine::physics::BoxCollider&>(
      AddFromData(gate, "BoxCollider", {{"centre", {0, 1, 0}}, {"size", {4, 2, 0.5}}, {"isTrigger", true}}));
  EXPECT_EQ(box.Centre(), (Vec3{0, 1, 0}));
  EXPECT_EQ(box.Size(), (Vec3{4, 2, 0.5f}));
  EXPECT_TRUE(box.IsTrigger());
  // Registered after the fields were read: the ray meets the data's box, not the default one.
  EXPECT_TRUE(Physics().CastRay({1.9f, 1.9f, -5}, Vec3::Forward(), 10.0f, ~0u));

  auto& ramp = world.CreateObject("Ramp");
  AddFromData(ramp, "MeshCollider", {{"primitive", "Ramp"}});
  engine::physics::RayHit hit;
  // The unit ramp rises from 0 at z = -0.5 to 1 at z = 0.5, so it is 0.75 high at z = 0.25, and 5
  // - 0.75 = 4.25.
  ASSERT_TRUE(Physics().CastRay({0, 5, 0.25f}, Vec3::Down(), 10.0f, ~0u, hit));
  EXPECT_NEAR(hit.distance, 4.25f, 1e-4f);

  auto& ball = world.CreateObject("Ball");
  auto& sphere = static_cast<engine::physics::SphereCollider&>(AddFromData(ball, "SphereCollider", {{"radius", 2}}));
  EXPECT_EQ(sphere.Radius(), 2.0f);
  EXPECT_NE(registry->FindComponent("PhysicsBody"), nullptr);
  // The base class is registered as well, but marked abstract, unlike the colliders made from data
  // above.
  EXPECT_TRUE(registry->FindComponent("Collider")->IsAbstract());
}

TEST_F(ColliderContentTest, MeshFieldLoadsACollisionMeshFile) {
  auto& slope = world.CreateObject("Slope");
  AddFromData(slope, "MeshCollider", {{"mesh", "Wedge"}});
  engine::physics::RayHit hit;
  // The distance of 4.75 puts the surface of the fixture's wedge 0.25 above the ground at this
  // point.
  ASSERT_TRUE(Physics().CastRay({0.5f, 5, 0.25f}, Vec3::Down(), 10.0f, ~0u, hit));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);

  std::vector<engine::assets::AssetError> errors;
  auto& broken = world.CreateObject("Broken");
  // Passing the vector keeps AddFromData from failing the test over the errors that are wanted
  // here.
  AddFromData(broken, "MeshCollider", {{"mesh", "BadIndex"}}, &errors);
  ASSERT_FALSE(errors.empty());
  // The messages are joined because the one that matters need not be the first.
  std::string all;
  for (const auto& error : errors) all += error.Message() + "\n";
  EXPECT_NE(all.find("BadIndex.json: /triangles/0/2: vertex index 3 is outside the 3 vertices"), std::string::npos) << all;
  // A mesh that fails to load leaves the component on its object, only without a mesh.
  EXPECT_EQ(broken.GetComponent<engine::physics::MeshCollider>()->Mesh(), nullptr);
}

TEST_F(ColliderContentTest, UnknownPrimitiveIsReportedAndCollidesWithNothing) {
  // The capture has to exist before the collider does, since the message is logged while the
  // collider is being added. Reading the field itself raises no error, as AddFromData checks.
  engine::core::LogCapture capture;
  auto& odd = world.CreateObject("Odd");
  AddFromData(odd, "MeshCollider", {{"primitive", "Teapot"}});
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].message,
            "The mesh collider on \"Odd\" names an unknown primitive \"Teapot\"; it collides with nothing");
  EXPECT_FALSE(Physics().CastRay({0, 5, 0}, Vec3::Down(), 10.0f, ~0u));
}

TEST_F(PhysicsFixture, OutlinesFollowTheColliders) {
  auto& box = Box("Box", {0, 0, 0}, {2, 2, 2}, true);
  std::vector<engine::physics::DebugLine> lines;
  Physics().CollectOutlines(lines);
  // A box is drawn as its 12 edges. Each is 2 long here, which gives the total of 24 below.
  ASSERT_EQ(lines.size(), 12u);
  float length = 0.0f;
  for (const auto& line : lines) {
    EXPECT_TRUE(line.trigger);
    length += common::Distance(line.from, line.to);
    // Both ends of an edge are corners of a cube from -1 to 1, so each coordinate is 1 or -1.
    for (const Vec3& end : {line.from, line.to})
      for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(std::abs(end[axis]), 1.0f, 1e-5f);
  }
  EXPECT_NEAR(length, 24.0f, 1e-4f);

  // No frame is stepped after the move: the outlines must show the new place at once, with x at 9
  // or 11 for a box 2 wide around 10.
  box.GetTransform().SetPosition({10, 0, 0});
  lines.clear();
  Physics().CollectOutlines(lines);
  for (const auto& line : lines) EXPECT_NEAR(line.from.x, line.from.x > 10 ? 11.0f : 9.0f, 1e-5f);
}

// A world whose resource store reads a content folder made for the test.
class ContentLayersTest : public ::testing::Test {
 protected:
  // One folder per test: CTest runs the tests of this fixture side by side.
  ContentLayersTest()
      : root(std::filesystem::path(::testing::TempDir()) /
             (std::string("physics_layers_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A run that was cut short may have left its folder behind, and an old layer file in it would
    // change the result.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Configs");
  }
  ~ContentLayersTest() override { std::filesystem::remove_all(root); }

  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // physics reads it.
  void WriteLayers(const std::string& text) { std::ofstream(root / "Configs/PhysicsLayers.json") << text; }

  // The store is set before the physics system is asked for, because physics takes its layers from
  // that store's content. A test that wants a layer file has to write it before calling this.
  engine::physics::PhysicsWorld& MakePhysics() {
    auto registry = std::make_shared<engine::assets::TypeRegistry>();
    world.System<engine::assets::AssetServices>().SetStore(engine::assets::ResourceStore::Create(registry, root));
    return world.System<engine::physics::PhysicsWorld>();
  }

  std::filesystem::path root;
  engine::core::World world;
};

TEST_F(ContentLayersTest, PhysicsTakesTheLayersOfItsWorldsContent) {
  WriteLayers(R"({"ignoredPairs": [["Food", "Food"]], "queriesHitTriggers": false})");
  const auto& physics = MakePhysics();
  // The file names no layers, so the built-in names apply: that is why Food is understood and
  // stands for 11.
  EXPECT_FALSE(physics.Layers().Collides(11, 11));
  EXPECT_FALSE(physics.QueriesHitTriggers());
}

TEST_F(ContentLayersTest, MalformedLayerFileIsReportedAndTheBuiltInLayersServe) {
  WriteLayers(R"({"ignoredPairs": [["Food", "Lava"]]})");
  engine::core::LogCapture capture;
  const auto& physics = MakePhysics();
  // A bad file is dropped as a whole: the layers equal the built-in ones.
  EXPECT_EQ(physics.Layers(), PhysicsLayers());
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].message.find("PhysicsLayers.json: /ignoredPairs/0/1: unknown layer \"Lava\""),
            std::string::npos)
      << capture.Lines()[0].message;
}

TEST_F(ContentLayersTest, RenamedLayersReachTheNamesThatDataFilesUse) {
  WriteLayers(R"({"layers": {"Default": 0, "Road": 10}})");
  engine::assets::LayerNames names;
  // This reads the names straight from the content folder, with no world and no physics system.
  ASSERT_TRUE(PhysicsLayers::CopyContentNamesTo(root, names));
  EXPECT_EQ(names.IndexOf("Road"), 10);
  EXPECT_EQ(names.IndexOf("Ground"), -1);

  WriteLayers("{ broken");
  // A file that cannot be parsed gives false and leaves the names as they were, so Road from the
  // earlier copy is still 10.
  EXPECT_FALSE(PhysicsLayers::CopyContentNamesTo(root, names));
  EXPECT_EQ(names.IndexOf("Road"), 10);
}

TEST_F(ContentLayersTest, AMissingLayerFileIsReportedAndTheBuiltInLayersAreUsed) {
  // Nothing is written here: the fixture makes the Configs folder but no file in it.
  engine::core::LogCapture capture;
  EXPECT_EQ(MakePhysics().Layers(), PhysicsLayers());
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0],
            "Configs/PhysicsLayers.json: the file cannot be read: there is no such file; the built-in physics layers are used");
}

}  // namespace
}  // namespace coiltest
