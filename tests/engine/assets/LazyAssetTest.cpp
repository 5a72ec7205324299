// References that load at their first use: a list of levels loads without reading them, a
// level's own problems surface when it is first used, and a missing file is still a problem of
// the list itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixtureTypes.h"
#include "engine/assets/LazyAsset.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;

struct LevelList {
  std::vector<LazyAsset<Template>> levels;
  static void DescribeFields(FieldList<LevelList>& f) { f.Field("levels", &LevelList::levels); }
};

// The folder name carries the process id, so test processes running side by side do not delete
// each other's files. _folder must stay declared before store, whose initializer reads it. The
// store is created before the constructor body makes the folders, and the record loader for
// LevelList has to be added before a test loads the list.
class LazyAssetTest : public ::testing::Test {
 protected:
  LazyAssetTest() {
    fs::remove_all(_folder);
    fs::create_directories(_folder / "Levels");
    fs::create_directories(_folder / "Configs");
    Write("Levels/Good.json", R"({"name": "GoodLevel"})");
    Write("Levels/Broken.json", R"({"name": "BrokenLevel", "components": [{"type": "NoSuchComponent"}]})");
    store->AddRecordLoader<LevelList>();
  }
  ~LazyAssetTest() override { fs::remove_all(_folder); }

  void Write(const std::string& file, const std::string& text) { std::ofstream(_folder / file) << text; }

  fs::path _folder = fs::temp_directory_path() / ("coil-lazy-assets-" + std::to_string(::getpid()));
  std::shared_ptr<ResourceStore> store = ResourceStore::Create(fixtures::MakeFixtureRegistry(), _folder);
};

TEST_F(LazyAssetTest, ALevelIsReadAtItsFirstUseAndItsProblemsAreLoggedThen) {
  // The three entries cover a good level, one whose file exists but names an unknown component,
  // and an empty path. None of them may stop the list from loading.
  Write("Configs/Levels.json", R"({"levels": ["Levels/Good", "Levels/Broken", ""]})");
  core::LogCapture log;
  const auto list = store->Load<LevelList>("Configs/Levels");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->levels.size(), 3u);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
  EXPECT_EQ(list->levels[1].Path(), "Levels/Broken");

  // Nothing read yet: the file may still change before the level is played.
  Write("Levels/Good.json", R"({"name": "EditedLevel"})");
  // Testing the reference is what triggers the read, so it picks up the text written just above
  // and not the one from the constructor.
  ASSERT_TRUE(list->levels[0]);
  EXPECT_EQ(list->levels[0]->Name(), "EditedLevel");
  EXPECT_EQ(list->levels[0].Get(), store->Load<Template>("Levels/Good"));  // through the store's cache

  // The failed load shows as false here and logs its one error at this moment, after the list
  // itself loaded without any.
  EXPECT_FALSE(list->levels[1]);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Levels/Broken.json"), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("NoSuchComponent"), std::string::npos) << log.Errors()[0];
  EXPECT_FALSE(list->levels[1]);  // asked once: the problem is not logged again
  EXPECT_EQ(log.Errors().size(), 1u);

  // An empty path means no level: it tests false and the error count stays at 1.
  EXPECT_TRUE(list->levels[2].Path().empty());
  EXPECT_FALSE(list->levels[2]);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(LazyAssetTest, AMissingOrRefusedFileIsAProblemOfTheListItself) {
  // Index 0 is fine, index 1 has no file and index 2 climbs out of the folder, so two errors are
  // expected, at /levels/1 and /levels/2. Existence and path form are judged while the list loads,
  // unlike the contents of a level.
  Write("Configs/Levels.json", R"({"levels": ["Levels/Good", "Levels/Nope", "../Levels/Good"]})");
  core::LogCapture log;
  EXPECT_EQ(store->Load<LevelList>("Configs/Levels"), nullptr);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("/levels/1: missing asset \"Levels/Nope\""), std::string::npos) << log.Errors()[0];
  EXPECT_NE(log.Errors()[1].find("/levels/2: the resource path \"../Levels/Good\""), std::string::npos) << log.Errors()[1];
}

TEST_F(LazyAssetTest, AReferenceThatOutlivesItsStoreReadsAsEmpty) {
  Write("Configs/Levels.json", R"({"levels": ["Levels/Good"]})");
  // The reference is copied out and not used yet, so its first use falls after the store is
  // released below and has nothing to load from.
  const LazyAsset<Template> level = store->Load<LevelList>("Configs/Levels")->levels[0];
  store.reset();
  core::LogCapture log;
  EXPECT_FALSE(level);
  EXPECT_EQ(log.Count(core::LogLevel::Error, "\"Levels/Good\" cannot be loaded: its resource store is gone"), 1);
}

}  // namespace
}  // namespace engine::assets
