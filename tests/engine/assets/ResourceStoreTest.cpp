/*
 * Checks how the store finds, shares and refuses assets, and how a world and the scene loader get
 * at it. Most tests read the shared fixture folder; the one on symbolic links builds its own tree,
 * because it needs links that lead out of the content root. Failures come back as null plus an
 * error line, so a LogCapture is set up before the failing call. Loading goes by type and path,
 * and what has been loaded is kept until ClearCache.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "FixtureTypes.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

class ResourceStoreTest : public ::testing::Test {
 protected:
  std::shared_ptr<ResourceStore> store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
};

TEST_F(ResourceStoreTest, LoadsTypedAssetsOnceAndSharesThem) {
  const auto tuning = store->Load<Tuning>("Configs/Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->speed, 4.5f);
  EXPECT_EQ(tuning->mood, Mood::Angry);
  // Equal pointers, not just equal contents: the second load hands out the same object.
  EXPECT_EQ(store->Load<Tuning>("Configs/Tuning"), tuning);
  EXPECT_EQ(store->PathOf(tuning.get()), "Configs/Tuning");
  store->ClearCache();
  // tuning still holds the old object, so its address cannot be used again and a different pointer
  // proves that the file was loaded anew.
  EXPECT_NE(store->Load<Tuning>("Configs/Tuning"), tuning);
}

TEST_F(ResourceStoreTest, AMissingAssetIsEmptyWithOneErrorLine) {
  core::LogCapture log;
  EXPECT_EQ(store->Load<Tuning>("Configs/Nope"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("missing asset \"Configs/Nope\" (no file Configs/Nope.json", 0), 0u) << log.Errors()[0];
}

TEST_F(ResourceStoreTest, AnAssetTypeWithoutLoaderIsAProblemNotACrash) {
  core::LogCapture log;
  // The file exists and loads as Tuning above, so it is the requested type that fails here.
  EXPECT_EQ(store->Load<Unregistered>("Configs/Tuning"), nullptr);
  EXPECT_EQ(log.Count(core::LogLevel::Error, "Configs/Tuning.json: no loader for assets of this type"), 1);
}

TEST_F(ResourceStoreTest, RefusesPathsThatLeaveTheContentFolder) {
  // The path is judged by how it is written, not by where it ends up: "Configs/../Configs/Tuning"
  // and "./Configs/Tuning" would both reach a file that exists, and are still refused. Absolute
  // paths, drive letters, backslashes, doubled separators and the empty path are refused as well.
  const char* const refused[] = {"../tests/engine/assets/fixtures/Configs/Tuning", "/etc/passwd", "Configs/../Configs/Tuning",
                                 "Configs//Tuning", "./Configs/Tuning", "C:/Configs/Tuning", "Configs\\Tuning", ""};
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    core::LogCapture log;
    EXPECT_EQ(store->Load<Tuning>(path), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("the resource path"), std::string::npos) << log.Errors()[0];
  }
}

// The written path looks harmless here, so the store has to look at where it really leads. One
// link replaces the file itself and another a folder on the way to it; a third stays inside the
// root.
TEST_F(ResourceStoreTest, RefusesSymbolicLinksOutOfTheContentFolder) {
  const fs::path folder = fs::temp_directory_path() / ("coil-store-links-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, since create_symlink fails
  // when the link already exists.
  fs::remove_all(folder);
  fs::create_directories(folder / "content/Configs");
  fs::create_directories(folder / "outside");
  std::ofstream(folder / "outside/Secret.json") << R"({"speed": 9})";
  std::ofstream(folder / "content/Configs/Inside.json") << R"({"speed": 3})";
  fs::create_symlink(folder / "outside/Secret.json", folder / "content/Configs/Secret.json");
  fs::create_directory_symlink(folder / "outside", folder / "content/Linked");
  fs::create_symlink(folder / "content/Configs/Inside.json", folder / "content/Configs/Alias.json");

  auto linked = ResourceStore::Create(MakeFixtureRegistry(), folder / "content");
  core::LogCapture log;
  EXPECT_EQ(linked->Load<Tuning>("Configs/Secret"), nullptr);
  EXPECT_EQ(linked->Load<Tuning>("Linked/Secret"), nullptr);
  // One error for the linked file and one for the file behind the linked folder.
  EXPECT_EQ(log.Count(core::LogLevel::Error, "leads outside the content folder"), 2);
  ASSERT_NE(linked->Load<Tuning>("Configs/Alias"), nullptr);  // a link that stays inside is fine
  EXPECT_FLOAT_EQ(linked->Load<Tuning>("Configs/Alias")->speed, 3.0f);
  // A root written with a closing separator is the same folder, checked the same way.
  auto slashed = ResourceStore::Create(MakeFixtureRegistry(), (folder / "content").string() + "/");
  EXPECT_EQ(slashed->Load<Tuning>("Linked/Secret"), nullptr);
  ASSERT_NE(slashed->Load<Tuning>("Configs/Inside"), nullptr);
  EXPECT_FLOAT_EQ(slashed->Load<Tuning>("Configs/Inside")->speed, 3.0f);
  // The same capture is still running, so the count is the two from before plus the one from the
  // slashed store.
  EXPECT_EQ(log.Count(core::LogLevel::Error, "leads outside the content folder"), 3);
  fs::remove_all(folder);
}

TEST_F(ResourceStoreTest, AComponentFindsTheStoreThroughItsWorld) {
  core::World world;
  // The store is set once on the world's system, and whoever has the world can then reach both the
  // store and its registry.
  world.System<AssetServices>().SetStore(store);
  EXPECT_EQ(world.System<AssetServices>().Store(), store);
  EXPECT_NE(world.System<AssetServices>().Registry().FindComponent("Marker"), nullptr);
}

// Build indexes start at 0 and follow the build list, so with two scenes index 2 is the first one
// out of range.
TEST_F(ResourceStoreTest, ScenesLoadByBuildIndexAndReplaceTheCurrentOne) {
  core::World world;
  SceneLoader scenes(store, world);
  EXPECT_EQ(scenes.SceneCount(), 2);
  EXPECT_EQ(scenes.ScenePath(1), "Scenes/Other");

  core::SceneObject* game = scenes.LoadScene(0);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->Parent(), nullptr);
  EXPECT_NE(world.FindObject("Game/UiRoot"), nullptr);

  ASSERT_NE(scenes.LoadScene(1), nullptr);
  // The roots are counted after a step, once the replaced scene is gone. A single root named
  // "Other" shows that Game and what lay under it did not stay behind.
  world.Step();
  ASSERT_EQ(world.RootObjects().size(), 1u);
  EXPECT_EQ(world.RootObjects()[0]->Name(), "Other");

  core::LogCapture log;
  EXPECT_EQ(scenes.LoadScene(2), nullptr);
  EXPECT_EQ(log.Count(core::LogLevel::Error, "BuildList.json: there is no scene with build index 2 (it lists 2)"), 1);
  // Stepping again would bring out a removal that the refused load had set going.
  world.Step();
  EXPECT_EQ(world.RootObjects().size(), 1u);  // the current scene stays
}

}  // namespace
}  // namespace engine::assets
