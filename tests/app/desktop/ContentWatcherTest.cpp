/*
 * Drives a content watcher on a real temporary folder while handing it made-up times. Files are
 * truly written, but the wait for quiet is simulated by passing later time points to
 * TakeSettledChange, so the tests never sleep.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/ContentWatcher.h"

namespace app::desktop {
namespace {

namespace fs = std::filesystem;
using Clock = ContentWatcher::Clock;

class ContentWatcherTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test runs apart; clearing the folder first removes what an
    // earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("coil-watch-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Levels");
  }
  void TearDown() override { fs::remove_all(root); }

  // The stream is a temporary, so the file is flushed and closed before the next statement runs.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

  fs::path root;
};

TEST_F(ContentWatcherTest, AChangeCountsOnceTheFolderHasBeenQuiet) {
  ContentWatcher watcher(root);
  ASSERT_TRUE(watcher.Watching()) << watcher.Problem();
  EXPECT_FALSE(watcher.TakeSettledChange(Clock::now()));

  Write(root / "Levels" / "Level1.json", "{}");
  const Clock::time_point written = Clock::now();
  EXPECT_FALSE(watcher.TakeSettledChange(written)) << "an editor may still be writing";
  EXPECT_TRUE(watcher.TakeSettledChange(written + 2 * ContentWatcher::kQuietPeriod));
  // Two further quiet periods have passed by now, so a change that was not cleared when reported
  // would show up again here.
  EXPECT_FALSE(watcher.TakeSettledChange(written + 4 * ContentWatcher::kQuietPeriod)) << "reported once";
}

TEST_F(ContentWatcherTest, FoldersMadeAfterTheStartAreWatchedToo) {
  ContentWatcher watcher(root);
  ASSERT_TRUE(watcher.Watching()) << watcher.Problem();
  // A change is seen when it is read (the game reads every frame) and settles after that.
  const auto settles = [&watcher] {
    const Clock::time_point seen = Clock::now();
    // The order matters: the first call must see the change as unsettled, and the second asks
    // about the same change two quiet periods later.
    return !watcher.TakeSettledChange(seen) && watcher.TakeSettledChange(seen + 2 * ContentWatcher::kQuietPeriod);
  };
  fs::create_directories(root / "Levels" / "Extra");
  ASSERT_TRUE(settles());
  // A file saved into the new folder afterwards is a change of its own.
  Write(root / "Levels" / "Extra" / "Level9.json", "{}");
  EXPECT_TRUE(settles());
}

TEST_F(ContentWatcherTest, AFolderThatCannotBeWatchedSaysSo) {
  ContentWatcher watcher(root / "missing");
  EXPECT_FALSE(watcher.Watching());
  EXPECT_NE(watcher.Problem().find("missing"), std::string::npos);
  EXPECT_FALSE(watcher.TakeSettledChange(Clock::now() + 2 * ContentWatcher::kQuietPeriod));
}

}  // namespace
}  // namespace app::desktop
