/*
 * Copies a gate out of an instantiated level and checks the references, values, placement and
 * callbacks of the copy. The fixture builds the level in its own world, then starts recording
 * events, so the list holds just what the copying causes. ObjectCopier takes the registry of the
 * store, which decides which component classes can be copied. References to objects inside the
 * copied tree must move to their copies, while others keep pointing at the original scene.
 */
#include <gtest/gtest.h>

#include "FixtureTypes.h"
#include "engine/assets/ObjectCopier.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace engine::assets {
namespace {

using namespace fixtures;

class ObjectCopierTest : public ::testing::Test {
 protected:
  ObjectCopierTest() {
    level = store->Load<Template>("Templates/Level")->Instantiate(world);
    gate = level->FindChild("Gate1");
    // Set after Instantiate, otherwise the level's own "created" and "on" lines would come before
    // those of the copy.
    g_events = &events;
  }
  // Members are destroyed after this body and in reverse order, so events goes before world.
  // Clearing the pointer first keeps a Marker that is removed along with the world from writing
  // into a dead vector.
  ~ObjectCopierTest() override { g_events = nullptr; }

  std::shared_ptr<ResourceStore> store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  core::World world;
  core::SceneObject* level = nullptr;
  core::SceneObject* gate = nullptr;
  std::vector<std::string> events;
};

TEST_F(ObjectCopierTest, ReferencesInsideTheCopyPointIntoItAndOthersStay) {
  core::SceneObject& holder = world.CreateObject("Holder");
  core::SceneObject& copy = ObjectCopier(store->Registry()).Copy(*gate, &holder);

  EXPECT_EQ(copy.Parent(), &holder);
  core::SceneObject* copiedFrame = copy.FindChild("Frame");
  core::SceneObject* copiedSensor = copy.FindChild("Frame/Sensor");
  ASSERT_TRUE(copiedFrame && copiedSensor);
  const Marker& marker = *copy.GetComponent<Marker>();
  EXPECT_EQ(marker.target.Get(), copiedSensor);
  EXPECT_EQ(marker.trigger.Get(), copiedSensor->GetComponent<ITrigger>());
  EXPECT_EQ(copiedFrame->GetComponent<Marker>()->target.Get(), &copy);
  // The gate's peer is the level's exit, outside the copied tree.
  EXPECT_EQ(marker.peer.Get(), level->FindChild("Exit")->GetComponent<Marker>());
  EXPECT_EQ(marker.value, 5);
  EXPECT_EQ(marker.tuning.mood, Mood::Angry);
  EXPECT_EQ(copy.Layer(), gate->Layer());
  EXPECT_FALSE(copiedSensor->ActiveSelf());
  EXPECT_EQ(copy.GetTransform().LocalPosition(), gate->GetTransform().LocalPosition());
  // The reference was already set when OnCreated ran, so fields are copied and remapped before the
  // callbacks start.
  EXPECT_TRUE(marker.targetSetWhenCreated);
  // Both "created" lines come before the first "on" line: the whole copy exists before any part of
  // it is switched on. The original records nothing.
  const std::vector<std::string> expected = {"created Gate1", "created Frame", "on Gate1", "on Frame"};
  EXPECT_EQ(events, expected);
}

TEST_F(ObjectCopierTest, ArraysOfReferencesAreRemappedToo) {
  Marker& original = *gate->GetComponent<Marker>();
  // One entry inside the copied tree, one outside and one empty: the first is remapped, the second
  // kept, and the third must stay null at its index.
  original.targets = {gate->FindChild("Frame"), level->FindChild("Exit"), nullptr};
  core::SceneObject& copy = ObjectCopier(store->Registry()).Copy(*gate, nullptr);
  const auto& targets = copy.GetComponent<Marker>()->targets;
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].Get(), copy.FindChild("Frame"));
  EXPECT_EQ(targets[1].Get(), level->FindChild("Exit"));
  EXPECT_EQ(targets[2].Get(), nullptr);
}

TEST_F(ObjectCopierTest, KeepsTheWorldPlacementWhenAsked) {
  level->GetTransform().SetPosition({3, 0, 0});
  core::SceneObject& holder = world.CreateObject("Holder");
  holder.GetTransform().SetPosition({0, 0, 7});
  // The last argument asks for the world placement. A copy that kept its local placement would
  // lose the level's 3 on x and gain the holder's 7 on z, so both axes are compared.
  core::SceneObject& copy = ObjectCopier(store->Registry()).Copy(*gate, &holder, true);
  const common::Vec3 expected = gate->GetTransform().Position();
  EXPECT_NEAR(copy.GetTransform().Position().x, expected.x, 1e-4f);
  EXPECT_NEAR(copy.GetTransform().Position().z, expected.z, 1e-4f);
}

TEST_F(ObjectCopierTest, UnregisteredComponentsAreLeftOutWithAWarning) {
  // Marker on the same object must still be copied: an unknown class costs one warning and its own
  // component, not the whole copy.
  gate->AddComponent<Unregistered>();
  core::LogCapture log;
  core::SceneObject& copy = ObjectCopier(store->Registry()).Copy(*gate, nullptr);
  EXPECT_EQ(copy.GetComponent<Unregistered>(), nullptr);
  EXPECT_NE(copy.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(log.Count(core::LogLevel::Warning, "unregistered class"), 1);
}

}  // namespace
}  // namespace engine::assets
