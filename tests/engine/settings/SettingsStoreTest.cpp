/*
 * Saves settings into a temporary directory and checks them in two ways: by parsing the raw file,
 * and by opening a second store on it as a restart would. Failures are staged through a hook that
 * throws before the rename, damaged contents, or files and directories standing in the way. A
 * LogCapture is created ahead of the steps whose messages it must count. In background mode,
 * results reach the main thread when Flush is called or the store closes, so those tests do one of
 * these before judging the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// A type of its own lets EXPECT_THROW tell this staged crash from an error raised by the store.
struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("killed before the rename") {}
};

// A file that cannot be opened reads as an empty string, so tests that care whether it exists must
// check that separately.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary and closes at the end of the statement, so the file is complete before
// the next line runs. Existing content is replaced.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Files in the directory whose names start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& directory, const std::string& prefix) {
  // Directory order is unspecified, so callers should not rely on the order of several matches.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  return found;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Must stay above file, whose path is taken from it. While it lives, it is also the data
  // directory that the shared store uses.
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
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign is applied.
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

// A key prepared ahead is nothing until it is set: not held, not written, not in another
// key's save; set, it is stored as any other, and the file keeps the order of a plain store.
TEST_F(SettingsStoreTest, APreparedKeyIsStoredOnlyOnceSet) {
  SettingsStore plain(data.Path() / "plain.json");
  SettingsStore store(file);
  store.PrepareKey("CurrenLevelIndex");
  // Preparing the same key twice must do no more than preparing it once.
  store.PrepareKey("CurrenLevelIndex");
  EXPECT_FALSE(store.HasKey("CurrenLevelIndex"));
  EXPECT_FALSE(fs::exists(file));
  for (SettingsStore* s : {&plain, &store}) ASSERT_TRUE(s->SetInt("Volume", 5));
  EXPECT_FALSE(nlohmann::json::parse(ReadFile(file)).contains("CurrenLevelIndex"));
  for (SettingsStore* s : {&plain, &store}) ASSERT_TRUE(s->SetInt("CurrenLevelIndex", 2));
  EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 2);
  EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), 2);
  // The raw text is compared because parsed objects are equal whatever their order. Here the
  // prepared key was known before "Volume" but set after it, and that must leave no trace in the
  // file.
  EXPECT_EQ(ReadFile(file), ReadFile(data.Path() / "plain.json"));
  // Preparing a key the store holds changes nothing.
  store.PrepareKey("Volume");
  ASSERT_TRUE(store.SetInt("Volume", 6));
  EXPECT_EQ(SettingsStore(file).GetInt("Volume"), 6);
}

TEST_F(SettingsStoreTest, CrashBetweenTemporaryWriteAndRenameKeepsTheOldValueAndTheNextStartTidiesUp) {
  {
    SettingsStore store(file);
    ASSERT_TRUE(store.SetInt("CurrenLevelIndex", 1));
    // The hook runs once the temporary file is complete and before it replaces the real one, the
    // moment at which a crash leaves both behind.
    store.SetBeforeReplaceHook([](const fs::path&) { throw SimulatedCrash(); });
    EXPECT_THROW(store.SetInt("CurrenLevelIndex", 2), SimulatedCrash);
  }
  // The half-finished save is a stray temporary file holding the new value; the real file is
  // untouched.
  const auto strays = FilesStartingWith(data.Path(), "settings.json.tmp-");
  ASSERT_EQ(strays.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(strays[0]))["CurrenLevelIndex"], 2);
  // It shares the prefix of the store's temporary files, so the tidying has to look at more than
  // the prefix to spare it.
  WriteFile(data.Path() / "settings.json.tmp-notours", "another program's file");

  // Opened before the restarted store, because the tidying and its message happen during
  // construction.
  const LogCapture log;
  SettingsStore afterRestart(file);
  EXPECT_EQ(afterRestart.GetInt("CurrenLevelIndex"), 1);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(log.Count(engine::core::LogLevel::Info, "removed 1 temporary file"), 1);
  EXPECT_EQ(FilesStartingWith(data.Path(), "settings.json.tmp-"),
            std::vector<fs::path>{data.Path() / "settings.json.tmp-notours"});
  EXPECT_TRUE(afterRestart.SetInt("CurrenLevelIndex", 5));
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 5);
}

TEST_F(SettingsStoreTest, EntriesOfAnyKindAreKeptAndWrittenBackUntouched) {
  // "Big" is one above the largest 32-bit integer. GetInt could not return it, but merely holding
  // it is no error.
  const nlohmann::json original = nlohmann::json::parse(R"({
    "CurrenLevelIndex": 3, "Music": {"volume": 0.25, "tracks": ["a", "b"]}, "Name": "Ann",
    "Big": 2147483648, "Half": 1.5, "Off": false, "Nothing": null})");
  WriteFile(file, original.dump());
  const LogCapture log;
  SettingsStore store(file);
  EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 3);
  EXPECT_TRUE(log.Errors().empty());
  ASSERT_TRUE(store.SetInt("CurrenLevelIndex", 4));

  nlohmann::json expected = original;
  expected["CurrenLevelIndex"] = 4;
  // Saving one key must rewrite the whole file with the other entries intact, even those the store
  // cannot read as integers.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), expected);
  EXPECT_TRUE(store.DeleteKey("CurrenLevelIndex"));
  expected.erase("CurrenLevelIndex");
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), expected);
}

TEST_F(SettingsStoreTest, AnEntryThatIsNoIntegerIsReportedOnceWhenReadAndReplacedWhenSet) {
  struct Case {
    const char* entry;
    const char* problem;
  };
  // The two large numbers each lie one step outside the 32-bit range, which ends at 2147483647 and
  // -2147483648.
  const Case cases[] = {
      {"\"three\"", "settings.json: /CurrenLevelIndex: expected a 32-bit integer, found \"three\""},
      {"2147483648", "settings.json: /CurrenLevelIndex: expected a 32-bit integer, found 2147483648"},
      {"-2147483649", "found -2147483649"},
      {"1.5", "found 1.5"},
      {"[1]", "found [1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    WriteFile(file, std::string("{\"CurrenLevelIndex\": ") + c.entry + ", \"Other\": 7}");
    const LogCapture log;
    SettingsStore store(file);
    // Opening the file says nothing; the report waits until someone reads the bad entry.
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(store.GetInt("CurrenLevelIndex", -1), -1);
    EXPECT_EQ(store.GetInt("CurrenLevelIndex", -1), -1);
    EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), std::nullopt);
    // Two GetInt calls and one StoredInt call have met the bad entry by now, yet it is reported
    // once.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(c.problem), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(store.GetInt("Other"), 7);
    // One bad entry does not condemn the file: it stays in place and its other values remain
    // readable.
    EXPECT_TRUE(FilesStartingWith(data.Path(), "settings.json.corrupt-").empty());

    EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 2));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json::parse(R"({"CurrenLevelIndex": 2, "Other": 7})"));
  }
}

TEST_F(SettingsStoreTest, CorruptedFileIsReportedMovedAsideAndReadsAsEmpty) {
  struct Case {
    const char* content;
    const char* problem;
  };
  // The first text is 22 characters long and stops before the closing brace, so the parser reports
  // column 23, just past its end.
  const Case cases[] = {
      {"{\"CurrenLevelIndex\": 3", ": invalid JSON at line 1, column 23"},
      {"", ": the file is empty"},
      {"[1, 2]", ": expected an object of setting names to values"},
      {"7", ": expected an object of setting names to values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // The prefix also matches the copy moved aside by the previous case, which would otherwise
    // upset the count of one below.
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
    // The damaged content is kept byte for byte, so nothing the user had is lost when a new file
    // takes its place.
    EXPECT_EQ(ReadFile(aside[0]), c.content);
    EXPECT_FALSE(fs::exists(file));

    EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 1));
    EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 1);
  }
}

TEST_F(SettingsStoreTest, DirectoryInPlaceOfTheFileIsMovedAside) {
  // A directory cannot be read as settings, and it would also block every later save, so it has to
  // be moved out of the way and not just reported.
  fs::create_directory(file);
  const LogCapture log;
  SettingsStore store(file);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("settings.json: not a regular file"), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(FilesStartingWith(data.Path(), "settings.json.corrupt-").size(), 1u);
  EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 1));
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 1);
}

TEST_F(SettingsStoreTest, FailedSaveIsReportedAndStoredIntStillShowsWhatIsOnDisk) {
  WriteFile(file, R"({"CurrenLevelIndex": 1})");
  SettingsStore store(file);
  const LogCapture log;
  fs::remove(file);
  fs::create_directory(file);  // the rename now fails: a directory stands where the file was
  // A file inside keeps the directory from being empty, so it cannot simply be removed to make
  // room.
  WriteFile(file / "keep", "");

  EXPECT_FALSE(store.SetInt("CurrenLevelIndex", 2));
  EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 2);
  // GetInt gives the value held in memory and StoredInt the last one known to be saved. The path
  // is a directory now, so the 1 cannot have been read from it afresh.
  EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Settings were not saved: could not replace \"" + file.string()), std::string::npos)
      << log.Errors()[0];
  // Unlike a crash, a failed rename leaves the store running, and it clears away its own temporary
  // file.
  EXPECT_TRUE(FilesStartingWith(data.Path(), "settings.json.tmp-").empty());

  // With the obstacle gone, the same store must save again; a failure does not stop later
  // attempts.
  fs::remove_all(file);
  EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 3));
  EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), 3);
  EXPECT_EQ(store.StoredInt("Absent"), std::nullopt);
}

TEST_F(SettingsStoreTest, UnwritableLocationIsReportedAndTheValueHoldsForTheRun) {
  WriteFile(data.Path() / "blocked", "a file where the directory should be");
  // The parent of this path is a regular file, so no directory can be created there.
  const fs::path unreachable = data.Path() / "blocked" / "settings.json";
  const LogCapture log;
  SettingsStore store(unreachable);

  EXPECT_FALSE(store.SetInt("CurrenLevelIndex", 2));
  EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 2);
  EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), std::nullopt);
  // The single error covers both opening and saving: a location with no settings file yet is not a
  // problem until something must be written.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(unreachable.string()), std::string::npos) << log.Errors()[0];
}

TEST_F(SettingsStoreTest, BackgroundSavesKeepOrderLetTheLastValueWinAndReportOnTheMainThread) {
  // Declared outside the block because the handler is called once more while the store closes.
  std::vector<bool> completed;
  {
    SettingsStore store(file, SettingsStore::SaveMode::Background);
    store.SetSaveCompletedHandler([&completed](bool written) { completed.push_back(written); });
    // In background mode true means the save was accepted, not that it is on disk.
    for (int value = 1; value <= 200; ++value) ASSERT_TRUE(store.SetInt("CurrenLevelIndex", value));
    EXPECT_EQ(store.GetInt("CurrenLevelIndex"), 200);
    store.Flush();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["CurrenLevelIndex"], 200);
    EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), 200);
    // Saves made while one was being written collapse into the newest.
    ASSERT_FALSE(completed.empty());
    // Between 1 and 200 calls are possible, depending on how many values arrive while the writer
    // is busy, so the test must not expect an exact number.
    EXPECT_LE(completed.size(), 200u);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), true), static_cast<long>(completed.size()));

    completed.clear();
    // There is no Flush after this one, so only closing the store can bring it to disk.
    ASSERT_TRUE(store.SetInt("CurrenLevelIndex", 201));
  }  // closing the store waits for its last save and reports it
  EXPECT_EQ(completed, std::vector<bool>{true});
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 201);
  EXPECT_TRUE(FilesStartingWith(data.Path(), "settings.json.tmp-").empty());
}

TEST_F(SettingsStoreTest, BackgroundSaveFailureIsLoggedWhenTheMainThreadCollectsIt) {
  WriteFile(data.Path() / "blocked", "a file where the directory should be");
  const fs::path unreachable = data.Path() / "blocked" / "settings.json";
  const LogCapture log;
  SettingsStore store(unreachable, SettingsStore::SaveMode::Background);
  std::vector<bool> completed;
  store.SetSaveCompletedHandler([&completed](bool written) { completed.push_back(written); });
  // The directory is blocked, yet this returns true because the outcome is not known yet. The
  // failure shows only through the handler and the log, after Flush.
  EXPECT_TRUE(store.SetInt("CurrenLevelIndex", 2));
  store.Flush();
  EXPECT_EQ(completed, std::vector<bool>{false});
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find(unreachable.string()), std::string::npos) << log.Errors()[0];
  EXPECT_EQ(store.StoredInt("CurrenLevelIndex"), std::nullopt);
}

TEST_F(SettingsStoreTest, InlineSavesCallTheCompletedHandlerBeforeSetIntReturns) {
  SettingsStore store(file);
  int calls = 0;
  store.SetSaveCompletedHandler([&](bool written) {
    ++calls;
    EXPECT_TRUE(written);
    // Reading the file inside the handler shows that the new value is already in place when the
    // handler runs.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["CurrenLevelIndex"], 8);
  });
  ASSERT_TRUE(store.SetInt("CurrenLevelIndex", 8));
  EXPECT_EQ(calls, 1);
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheDataDirectoryInUseAndKeepsItsSaveListener) {
  int saves = 0;
  SettingsStore::Shared()->SetSaveCompletedHandler([&saves](bool) { ++saves; });
  SettingsStore::Shared()->SetInt("CurrenLevelIndex", 6);
  EXPECT_EQ(SettingsStore(file).GetInt("CurrenLevelIndex"), 6);
  {
    TemporaryDataDirectory other;
    // A new override makes Shared() answer with a store for the new directory, so the key saved in
    // the fixture's directory is not there.
    EXPECT_FALSE(SettingsStore::Shared()->HasKey("CurrenLevelIndex"));
    SettingsStore::Shared()->SetInt("Muted", 1);
  }
  EXPECT_EQ(SettingsStore::Shared()->GetInt("CurrenLevelIndex"), 6);
  // One save in each directory: the handler set at the start must carry over to the other store.
  EXPECT_EQ(saves, 2);
  // The handler refers to a local variable of this test and would stay set on the shared store
  // after the test returns, so it has to be removed.
  SettingsStore::Shared()->SetSaveCompletedHandler(nullptr);
}

}  // namespace
