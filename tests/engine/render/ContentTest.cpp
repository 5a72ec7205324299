/*
 * Loads templates from the fixtures folder through a store and checks the scene objects and the
 * logged errors that come out. Each test makes its own store, whose registry knows the render,
 * camera and path types. The good template is instantiated in a world, its material and mesh are
 * looked at, and one step is run before the camera, visibility and path checks. The bad template
 * must load as null and leave its errors in a log capture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/CameraTypes.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/paths/PathComponent.h"
#include "engine/paths/PathTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/RenderTypes.h"

namespace {

using engine::assets::ResourceStore;
using engine::assets::Template;

std::shared_ptr<ResourceStore> MakeStore() {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  engine::render::RegisterRenderTypes(*registry);
  engine::cameras::RegisterCameraTypes(*registry);
  engine::paths::RegisterPathTypes(*registry);
  return ResourceStore::Create(registry, std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures");
}

TEST(ContentTest, ATemplateBuildsDrawnCamerasAndPaths) {
  const auto store = MakeStore();
  const auto crate = store->Load<Template>("Templates/Crate");
  ASSERT_NE(crate, nullptr);
  engine::core::World world;
  engine::core::SceneObject* root = crate->Instantiate(world);
  ASSERT_NE(root, nullptr);

  const auto& material = root->GetComponent<engine::render::MeshDrawer>()->GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->color, (engine::render::Color{1, 0, 0, 1}));
  EXPECT_EQ(material->texture, "Textures/Crate");
  // Both sides are pointers, so equal colours in two separate copies would not pass: the drawer
  // and the store must hold the same material object.
  EXPECT_EQ(material, store->Load<engine::render::Material>("Materials/Red")) << "one material, shared";
  EXPECT_EQ(root->GetComponent<engine::render::MeshHolder>()->GetMesh()->Name(), "Box");

  world.Step();
  auto* rig = root->FindChild("Rig");
  EXPECT_EQ(rig->GetComponent<engine::cameras::CameraBlender>()->LiveCamera()->Object().Name(), "Close");
  EXPECT_FLOAT_EQ(rig->GetTransform().Position().z, 6.0f) << "the close camera follows the crate at its offset";
  EXPECT_TRUE(root->GetComponent<engine::render::MeshDrawer>()->IsVisible());
  EXPECT_FLOAT_EQ(root->FindChild("Road")->GetComponent<engine::paths::PathComponent>()->Path().GetPoint(1).z, 15.0f);
}

TEST(ContentTest, BadValuesAreReportedWithTheirFiles) {
  const auto store = MakeStore();
  // The capture is in place before the load, so the messages of that load land in it.
  engine::core::LogCapture log;
  EXPECT_EQ(store->Load<Template>("Templates/BadCrate"), nullptr);
  EXPECT_EQ(log.Count(engine::core::LogLevel::Error,
                      "Templates/BadCrate.json: /components/0/fields/primitive: \"Cube\" is not a value of PrimitiveShape"),
            1)
      << ::testing::PrintToString(log.Errors());
  // The material's error carries the material's own file, although only the template was asked
  // for. The expected text stops after the field's path, which leaves the wording of the problem
  // open.
  EXPECT_EQ(log.Count(engine::core::LogLevel::Error, "Materials/Escaping.json: /texture:"), 1)
      << ::testing::PrintToString(log.Errors());
}

}  // namespace
