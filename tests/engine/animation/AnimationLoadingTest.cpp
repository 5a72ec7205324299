/*
 * Loads animation data the way a running program would, through a resource store set up with the
 * animation types and loaders. A template is loaded by path, its controller field pulls in the
 * controller asset through the same store, and the template is then instantiated into a world and
 * stepped. The failing case checks that an error deep in this chain still leads back to the
 * template.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/animation/AnimationLoaders.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace engine::animation {
namespace {

class AnimationLoadingTest : public ::testing::Test {
 protected:
  // The types are registered before the store is created with them, and the loaders are added
  // before the first load; a template can only name the controller component once both are in
  // place.
  AnimationLoadingTest() {
    auto registry = std::make_shared<assets::TypeRegistry>();
    RegisterAnimationTypes(*registry);
    store = assets::ResourceStore::Create(registry, std::string(COIL_TEST_SOURCE_DIR) + "/fixtures");
    AddAnimationLoaders(*store);
  }

  core::LogCapture log;
  std::shared_ptr<assets::ResourceStore> store;
};

TEST_F(AnimationLoadingTest, TemplateControllerFieldLoadsTheAssetThroughTheStore) {
  const auto head = store->Load<assets::Template>("Templates/Head");
  ASSERT_NE(head, nullptr);
  core::World world;
  core::SceneObject* object = head->Instantiate(world);
  ASSERT_NE(object, nullptr);
  auto* controller = object->GetComponent<AnimationController>();
  ASSERT_NE(controller, nullptr);
  // Equal pointers mean the same object: the template's field and this direct load share one asset
  // instead of parsing it twice.
  EXPECT_EQ(controller->Controller(), store->Load<AnimationControllerAsset>("Animations/Head"));  // cached, shared
  EXPECT_EQ(controller->CurrentStateName(), "Idle");
  EXPECT_EQ(controller->Speed(), 2.0f);

  controller->SetBool(AnimationController::HashName("IsShouldOpenMouth"), true);
  world.Step();
  EXPECT_EQ(controller->CurrentStateName(), "Open");
  EXPECT_TRUE(log.Errors().empty());
}

// The file at fault is the one that holds the bad reference, so one message must name the
// template, its field and the path that was not found.
TEST_F(AnimationLoadingTest, MissingControllerAssetIsReportedByTheTemplatesFileAndField) {
  std::vector<assets::AssetError> errors;
  EXPECT_EQ(store->TryLoad<assets::Template>("Templates/BrokenHead", errors), nullptr);
  ASSERT_FALSE(errors.empty());
  const std::string message = errors.front().Message();
  EXPECT_NE(message.find("Templates/BrokenHead.json"), std::string::npos) << message;
  EXPECT_NE(message.find("controller"), std::string::npos) << message;
  EXPECT_NE(message.find("Animations/Missing"), std::string::npos) << message;
}

}  // namespace
}  // namespace engine::animation
