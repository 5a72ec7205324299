/*
 * Loads templates from a fixture folder through a ResourceStore, instantiates them into a World
 * and checks the objects that come out: their placement, field overrides, references and the order
 * of their callbacks. The fixture components log their callbacks through the global g_events,
 * which each test points at its own vector, so the order of entries is the order of the calls.
 * Other tests go the opposite way, from live objects back to JSON, and one makes building fail to
 * show that no object or callback is left behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "FixtureTypes.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateParser.h"
#include "engine/assets/TemplateWriter.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "support/ExpectVec.h"

namespace engine::assets {
namespace {

using common::Quat;
using common::Vec3;
using namespace fixtures;

using coiltest::ExpectNear;

class TemplateTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so events exists by the time the global points at it.
  // On the way out the destructor body runs before the members go, so g_events is already null
  // while events and world are destroyed.
  TemplateTest() { g_events = &events; }
  ~TemplateTest() override { g_events = nullptr; }

  // Members are destroyed in reverse order, so the world and its objects go before this handle to
  // the store is released.
  std::shared_ptr<ResourceStore> store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  core::World world;
  std::vector<std::string> events;
};

TEST_F(TemplateTest, NestedInstanceUnderAMovedAndTurnedParentLandsInPlaceWithReferencesResolved) {
  core::SceneObject& gameRoot = world.CreateObject("GameRoot");
  // A quarter turn about y takes local +z to world +x, so a child 10 ahead of the root lands at 5
  // + 10 = 15 on x. A plain sum of positions would give (5, 0, 10) instead, which is how the test
  // tells a real transform from an offset.
  gameRoot.GetTransform().SetPositionAndRotation({5, 0, 0}, Quat::Euler(0, 90, 0));
  const auto level = store->Load<Template>("Templates/Level");
  ASSERT_NE(level, nullptr);

  core::SceneObject* instance = level->Instantiate(world, &gameRoot);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Parent(), &gameRoot);
  core::SceneObject* gate = instance->FindChild("Gate1");
  core::SceneObject* frame = instance->FindChild("Gate1/Frame");
  core::SceneObject* sensor = instance->FindChild("Gate1/Frame/Sensor");
  core::SceneObject* exit = instance->FindChild("Exit");
  // Fatal on purpose: these pointers are dereferenced all through the rest of the test.
  ASSERT_TRUE(gate && frame && sensor && exit);

  // The parent turns the gate's local (0, 0, 10) onto +x; the gate's own quarter turn adds up
  // to a half turn, so its forward is -z and its frame (overridden to (0, 2, 0)) sits above it.
  ExpectNear(gate->GetTransform().Position(), {15, 0, 0});
  ExpectNear(gate->GetTransform().Forward(), {0, 0, -1});
  ExpectNear(frame->GetTransform().Position(), {15, 2, 0});
  // One unit along the gate's forward from the frame: since that forward is -z, z goes from 0 to
  // -1.
  ExpectNear(sensor->GetTransform().Position(), {15, 2, -1});
  EXPECT_EQ(gate->Layer(), static_cast<int>(common::LayerType::InteractiveItems));
  // The sensor is switched off and was still found by path above, so FindChild reaches inactive
  // objects too.
  EXPECT_FALSE(sensor->ActiveSelf());

  const Marker& gateMarker = *gate->GetComponent<Marker>();
  EXPECT_EQ(gateMarker.value, 5);                      // overridden by the level
  EXPECT_EQ(gateMarker.label, "gate");                 // kept from the gate
  EXPECT_FLOAT_EQ(gateMarker.tuning.speed, 2.0f);      // kept inside the overridden record
  EXPECT_EQ(gateMarker.tuning.mood, Mood::Angry);      // overridden inside the record
  EXPECT_EQ(gateMarker.mask, common::MaskOf(common::LayerType::Snake) | common::MaskOf(common::LayerType::SnakePart));
  EXPECT_EQ(gateMarker.target.Get(), sensor);          // the gate's own reference, from the gate's root
  EXPECT_EQ(gateMarker.peer.Get(), exit->GetComponent<Marker>());  // the level's override, from the level's root
  EXPECT_TRUE(gateMarker.targetSetWhenCreated);
  EXPECT_EQ(frame->GetComponent<Marker>()->target.Get(), gate);     // "." is the gate's root
  EXPECT_EQ(exit->GetComponent<Marker>()->target.Get(), frame);
  // Interfaces: by the interface's name, or the first component implementing it.
  EXPECT_EQ(gateMarker.trigger.Get(), sensor->GetComponent<ITrigger>());
  EXPECT_EQ(exit->GetComponent<Marker>()->trigger.Get(), sensor->GetComponent<ITrigger>());
}

TEST_F(TemplateTest, AllOnCreatedRunBeforeAnyOnSwitchedOnAndBothBeforeInstantiateReturns) {
  const auto level = store->Load<Template>("Templates/Level");
  ASSERT_NE(level, nullptr);
  // No world.Step() follows, so whatever is in events was logged inside Instantiate itself. The
  // expected list is grouped by callback, not by object: a build that finished Gate1 completely
  // before starting on Frame would give "created Gate1", "on Gate1" and fail.
  ASSERT_NE(level->Instantiate(world, nullptr), nullptr);
  const std::vector<std::string> expected = {"created Gate1", "created Frame", "created Exit",
                                             "on Gate1",      "on Frame",      "on Exit"};
  EXPECT_EQ(events, expected);
}

TEST_F(TemplateTest, InstantiatingFromACallbackStillRunsTheNewCallbacksBeforeReturning) {
  const auto gate = store->Load<Template>("Templates/Gate");
  ASSERT_NE(gate, nullptr);
  const std::vector<std::string> expected = {"created Gate", "created Frame", "on Gate", "on Frame"};
  // Both callbacks are tried because the outer batch is at a different point in each: still
  // creating its objects in the first round, already switching them on in the second. The nested
  // Instantiate must complete its own callbacks either way.
  for (const bool fromSwitchOn : {false, true}) {
    SCOPED_TRACE(fromSwitchOn ? "from OnSwitchedOn" : "from OnCreated");
    // The world and the log live through both rounds, so the entries of the first would otherwise
    // count in the second.
    events.clear();
    // Declared outside the block because the results are read after the batch has ended, when the
    // callbacks of the batch have run.
    Spawner* spawner = nullptr;
    {
      // The spawner comes to life with others, as it would inside a level.
      core::World::CreationBatch batch(world);
      spawner = &world.CreateObject("Spawner").AddComponent<Spawner>(gate, fromSwitchOn);
      world.CreateObject("Other").AddComponent<Marker>();
    }
    ASSERT_NE(spawner->spawned, nullptr);
    std::vector<std::string> seen;
    // The spawner's own record is used, not events: by now events also holds what ran up to the
    // end of the batch, so it could not show that the callbacks came before the inner Instantiate
    // returned. Entries about other objects, such as Other, are filtered out.
    for (const auto& e : spawner->eventsWhenReturned)
      if (e.find("Gate") != std::string::npos || e.find("Frame") != std::string::npos) seen.push_back(e);
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(TemplateTest, EachInstanceIsItsOwnTree) {
  const auto gate = store->Load<Template>("Templates/Gate");
  ASSERT_NE(gate, nullptr);
  core::SceneObject* first = gate->Instantiate(world);
  core::SceneObject* second = gate->Instantiate(world);
  ASSERT_TRUE(first && second);
  // References are resolved anew for each instance. If they were resolved once for the template,
  // both markers would point at the same sensor and one of these two lines would fail.
  EXPECT_EQ(first->GetComponent<Marker>()->target.Get(), first->FindChild("Frame/Sensor"));
  EXPECT_EQ(second->GetComponent<Marker>()->target.Get(), second->FindChild("Frame/Sensor"));
  // The second instance keeps the template's name as it is, with no number added to tell it from
  // the first.
  EXPECT_EQ(second->Name(), "Gate");
}

TEST_F(TemplateTest, ComponentClassesAreKnownBeforeInstantiation) {
  const auto screen = store->Load<Template>("Templates/Screen");
  const auto gate = store->Load<Template>("Templates/Gate");
  ASSERT_TRUE(screen && gate);
  EXPECT_TRUE(screen->HasComponent<LoseScreen>());
  EXPECT_TRUE(screen->HasComponent<ScreenBase>());  // derived classes count
  EXPECT_FALSE(screen->HasComponent<Marker>());
  EXPECT_FALSE(gate->HasComponent<ScreenBase>());
  // Both templates were loaded and questioned, yet the world is still empty: HasComponent answers
  // from the template without building it.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(TemplateTest, AssetReferencesShareTheCachedAssets) {
  const auto withConfig = store->Load<Template>("Templates/WithConfig");
  ASSERT_NE(withConfig, nullptr);
  core::SceneObject* instance = withConfig->Instantiate(world);
  ASSERT_NE(instance, nullptr);
  const Marker& marker = *instance->GetComponent<Marker>();
  ASSERT_NE(marker.config, nullptr);
  EXPECT_FLOAT_EQ(marker.config->speed, 4.5f);
  // Pointers are compared, not contents: the field must hold the very object the store hands out
  // for that name, not an equal copy.
  EXPECT_EQ(marker.config, store->Load<Tuning>("Configs/Tuning"));
  EXPECT_EQ(marker.spawn, store->Load<Template>("Templates/Gate"));
}

TEST_F(TemplateTest, FieldsWriteBackAsTheyWereWritten) {
  const auto level = store->Load<Template>("Templates/Level");
  core::SceneObject* instance = level->Instantiate(world);
  const auto& gateMarker = *instance->FindChild("Gate1")->GetComponent<Marker>();
  // The instance is passed as the root from which reference paths are written. That is why target
  // comes out as "Gate1/Frame/Sensor", starting at the level, although the reference belongs to
  // the gate.
  WriteContext writer(store->Registry(), instance, store.get());
  const nlohmann::json fields = WriteFieldsTo(FieldsOf<Marker>(), &gateMarker, writer);
  EXPECT_EQ(fields["target"], "Gate1/Frame/Sensor");
  // A component reference is written as the object's path, then "#" and the component's name,
  // while the object reference above is a path alone.
  EXPECT_EQ(fields["peer"], "Exit#Marker");
  EXPECT_EQ(fields["tuning"]["mood"], "Angry");
  EXPECT_EQ(fields["mask"], nlohmann::json::parse(R"(["Snake", "SnakePart"])"));
}

TEST_F(TemplateTest, ALiveTreeWrittenAsATemplateBuildsTheSameTreeAgain) {
  const auto level = store->Load<Template>("Templates/Level");
  core::SceneObject* original = level->Instantiate(world);
  const TemplateWriter writer(store->Registry(), store.get());
  // The JSON is the yardstick of the round trip: live tree to JSON, JSON to template, template to
  // a second tree, and that tree to JSON again. Comparing the two JSON values covers the whole
  // tree without depending on addresses, which differ between the trees.
  const nlohmann::json written = writer.Write(*original);

  std::vector<AssetError> errors;
  AssetSource source{"Written", "Written.json", *store, errors};
  const auto reread = TemplateParser(source).Parse(written);
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // the empty list of a good parse.
  ASSERT_NE(reread, nullptr) << errors.front().Message();
  core::SceneObject* copy = reread->Instantiate(world);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(writer.Write(*copy), written);
  const Marker& marker = *copy->FindChild("Gate1")->GetComponent<Marker>();
  // Equal JSON alone would not show this: the copy's reference must lead to the copy's own Exit
  // and not back into the original, which is still alive in the same world.
  EXPECT_EQ(marker.peer.Get(), copy->FindChild("Exit")->GetComponent<Marker>());
  EXPECT_EQ(marker.spawn, nullptr);
  EXPECT_EQ(written["children"][0]["components"][0]["fields"]["target"], "Gate1/Frame/Sensor");
}

TEST_F(TemplateTest, AFailedInstantiationLeavesNothingAndRunsNoCallbacks) {
  // An asset that changes after the template was checked is the one way building can fail.
  const auto folder = std::filesystem::temp_directory_path() / ("coil-template-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Configs");
  std::filesystem::create_directories(folder / "Templates");
  std::filesystem::copy_file(FixtureRoot() / "Configs/Tuning.json", folder / "Configs/Tuning.json");
  std::filesystem::copy_file(FixtureRoot() / "Templates/Gate.json", folder / "Templates/Gate.json");
  std::filesystem::copy_file(FixtureRoot() / "Templates/WithConfig.json", folder / "Templates/WithConfig.json");
  // A store of its own, rooted in the scratch folder, so a file can be deleted without touching
  // the fixtures. The files are copied under the same relative paths because asset names follow
  // them: "Configs/Tuning" is Configs/Tuning.json.
  auto scratch = ResourceStore::Create(MakeFixtureRegistry(), folder);
  const auto withConfig = scratch->Load<Template>("Templates/WithConfig");
  ASSERT_NE(withConfig, nullptr);
  std::filesystem::remove(folder / "Configs/Tuning.json");
  // Order matters here: the load above has to succeed while the file exists, and the cache has to
  // be emptied after the deletion, or the config loaded earlier could still be served and nothing
  // would fail.
  scratch->ClearCache();

  core::SceneObject& parent = world.CreateObject("Parent");
  // Must exist before Instantiate to catch the error logged there.
  core::LogCapture log;
  EXPECT_EQ(withConfig->Instantiate(world, &parent), nullptr);
  EXPECT_EQ(log.Count(core::LogLevel::Error, "missing asset \"Configs/Tuning\""), 1);
  // Gives anything put off to the next frame its chance to show up before the counts are taken.
  world.Step();
  EXPECT_EQ(parent.ChildCount(), 0);
  // The one object left is Parent.
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_TRUE(events.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::assets
