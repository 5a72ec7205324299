#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

using engine::core::LogCapture;
using engine::settings::SettingsStore;
using engine::settings::TemporaryDataDirectory;
namespace fs = std::filesystem;

struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("killed before the rename") {}
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Files in the directory whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& directory, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  TemporaryDataDirectory data;
  fs::path file = data.Path() / "settings.json";
};

TEST_F(SettingsStoreTest, ValuesPersistAcrossStoresAndAbsentKeysGiveTheDefault) {
  {
    SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("CurrenLevelIndex"));
    EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 0);
    EXPECT_EQ(store.GetInt("CurrenLevelIndex", 7), 7);
    EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 3));
    EXPECT_TRUE(store.SetInt("Extremes", -2147483647 - 1));
    EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 4));
  }
  SettingsStore reopened(file);
  EXPECT_TRUE(reopened.HasKey("CurrenLevelIndex"));
  EXPECT_EQ(reopened.GetInt("CurrenLevelIndex", 9), 4);
  EXPECT_EQ(reopened.GetInt("Extremes"), -2147483647 - 1);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["CurrenLevelIndex"], 4);
  EXPECT_TRUE(FilesStartingWith(data.Path(), "settings.json.tmp").empty());

  EXPECT_TRUE(reopened.DeleteKey("Extremes"));
  EXPECT_FALSE(SettingsStore(file).HasKey("Extremes"));
}

TEST_F(SettingsStoreTest, CrashBetweenTemporaryWriteAndRenameKeepsTheOldValue) {
  {
    SettingsStore store(file);
    ASSERT_TRUE(store.SetInt("CurrenLevelIndex", 1));
    store.SetBeforeReplaceHook([](const fs::path&) { throw SimulatedCrash(); });
    EXPECT_THROW(store.SetInt("CurrenLevelIndex", 2), SimulatedCrash);
  }
  // The half-finished save is a stray temporary file holding the new value; the real file is
  // untouched.
  const auto strays = FilesStartingWith(data.Path(), "settings.json.tmp-");
  ASSERT_EQ(strays.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(strays[0]))["CurrenLevelIndex"], 2);

  const LogCapture log;
  SettingsStore afterRestart(file);
  EXPECT_EQ(afterRestart.GetInt("CurrenLevelIndex"), 1);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(afterRestart.SetInt("CurrenLevelIndex", 5));
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 5);
}

TEST_F(SettingsStoreTest, CorruptedFileIsReportedMovedAsideAndReadsAsEmpty) {
  struct Case {
    const char* content;
    const char* problem;
  };
  const Case cases[] = {
      {"{\"CurrenLevelIndex\": 3", ": invalid JSON at line 1, column 23"},
      {"", ": the file is empty"},
      {"[1, 2]", ": expected an object of setting names to integers"},
      {"{\"CurrenLevelIndex\": \"three\"}", "settings.json: /CurrenLevelIndex: expected a 32-bit integer, found \"three\""},
      {"{\"CurrenLevelIndex\": 2147483648}", "settings.json: /CurrenLevelIndex: expected a 32-bit integer"},
      {"{\"a/b\": 1.5}", "settings.json: /a~1b: expected a 32-bit integer, found 1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    for (const auto& old : FilesStartingWith(data.Path(), "settings.json")) fs::remove(old);
    WriteFile(file, c.content);

    const LogCapture log;
    SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("CurrenLevelIndex"));
    EXPECT_EQ(store.GetInt("CurrenLevelIndex", -1), -1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.problem), std::string::npos) << log.Errors()[0];

    const auto aside = FilesStartingWith(data.Path(), "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), c.content);
    EXPECT_FALSE(fs::exists(file));

    EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 1));
    EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 1);
  }
}

TEST_F(SettingsStoreTest, DirectoryInPlaceOfTheFileIsMovedAside) {
  fs::create_directory(file);
  const LogCapture log;
  SettingsStore store(file);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("settings.json: not a regular file"), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(FilesStartingWith(data.Path(), "settings.json.corrupt-").size(), 1u);
  EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 1));
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 1);
}

TEST_F(SettingsStoreTest, UnwritableLocationIsReportedAndTheValueHoldsForTheRun) {
  WriteFile(data.Path() / "blocked", "a file where the directory should be");
  const fs::path unreachable = data.Path() / "blocked" / "settings.json";
  const LogCapture log;
  SettingsStore store(unreachable);

  EXPECT_FALSE(store.SetInt("CurrenLevelIndex", 2));
  EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 2);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(unreachable.string()), std::string::npos) << log.Errors()[0];
}

TEST_F(SettingsStoreTest, TheCompletedHandlerRunsAfterEachSaveWithTheFileInPlace) {
  WriteFile(data.Path() / "blocked", "a file where the directory should be");
  struct Case {
    fs::path file;
    bool written;
  };
  for (const Case& c : {Case{file, true}, Case{data.Path() / "blocked" / "settings.json", false}}) {
    const LogCapture log;
    SettingsStore store(c.file);
    std::vector<bool> outcomes;
    std::vector<std::string> seenOnDisk;
    store.SetSaveCompletedHandler([&](bool written) {
      outcomes.push_back(written);
      seenOnDisk.push_back(ReadFile(c.file));
    });
    store.SetInt("CurrenLevelIndex", 5);
    store.DeleteKey("CurrenLevelIndex");
    EXPECT_EQ(outcomes, (std::vector<bool>{c.written, c.written})) << c.file;
    if (c.written) {
      // What the handler copies onward is the finished file, never a part of it.
      EXPECT_EQ(nlohmann::json::parse(seenOnDisk[0])["CurrenLevelIndex"], 5);
      EXPECT_FALSE(nlohmann::json::parse(seenOnDisk[1]).contains("CurrenLevelIndex"));
    }
  }
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheDataDirectoryInUse) {
  SettingsStore::Shared()->SetInt("CurrenLevelIndex", 6);
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 6);
  {
    TemporaryDataDirectory other;
    EXPECT_FALSE(SettingsStore::Shared()->HasKey("CurrenLevelIndex"));
  }
  EXPECT_EQ(SettingsStore::Shared()->GetInt("CurrenLevelIndex"), 6);
}

}  // namespace
