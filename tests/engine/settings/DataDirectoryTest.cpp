/*
 * Checks how the data folder is chosen from environment values, how temporary overrides nest, and
 * where temporary folders are placed. The two choosing functions take their inputs as arguments,
 * so those tests change no environment variables; the override is shared by the whole process, and
 * each temporary directory must undo its own.
 */
#include <gtest/gtest.h>

#include "engine/settings/DataDirectory.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

using engine::settings::DataDirectory;

TEST(DataDirectoryTest, EnvironmentChoosesXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A null, empty or relative first value falls through to the home folder. With neither value
  // usable, the result is a relative path.
  const Case cases[] = {
      {"/data", "/home/p", "/data/coil"},
      {nullptr, "/home/p", "/home/p/.local/share/coil"},
      {"", "/home/p", "/home/p/.local/share/coil"},
      {"relative/dir", "/home/p", "/home/p/.local/share/coil"},
      {nullptr, nullptr, "coil-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(DataDirectory::FromEnvironment(c.xdg, c.home), std::filesystem::path(c.expected));
  }
}

TEST(DataDirectoryTest, OverrideWinsAndNestedTemporaryDirectoriesRestoreTheirPredecessor) {
  // An override left behind by another test would spoil the checks below.
  ASSERT_FALSE(DataDirectory::IsOverridden());
  std::filesystem::path outerPath;
  {
    engine::settings::TemporaryDataDirectory outer;
    outerPath = outer.Path();
    EXPECT_EQ(DataDirectory::Path(), outer.Path());
    EXPECT_TRUE(std::filesystem::is_directory(outer.Path()));
    {
      engine::settings::TemporaryDataDirectory inner;
      EXPECT_EQ(DataDirectory::Path(), inner.Path());
    }
    // Closing the inner directory must bring back the outer path, not merely clear the override.
    EXPECT_EQ(DataDirectory::Path(), outer.Path());
  }
  EXPECT_FALSE(DataDirectory::IsOverridden());
  EXPECT_FALSE(std::filesystem::exists(outerPath));
}

TEST(DataDirectoryTest, TemporaryDirectoriesPreferAMemoryFolderUnlessTmpdirChoosesAnother) {
  using engine::settings::TemporaryDataDirectory;
  const std::filesystem::path memory = std::filesystem::temp_directory_path() / "coil-memory-folder-test";
  std::filesystem::create_directories(memory);
  const std::filesystem::path missing = memory / "missing";
  struct Case {
    const char* tmpdir;
    std::filesystem::path memoryFolder;
    std::filesystem::path expected;
  };
  // A chosen TMPDIR is not returned itself: the answer is the system's temporary path, as it also
  // is when the memory folder does not exist.
  const Case cases[] = {
      {nullptr, memory, memory},
      {"", memory, memory},
      {"/somewhere/chosen", memory, std::filesystem::temp_directory_path()},
      {nullptr, missing, std::filesystem::temp_directory_path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryFolder.string() + " with TMPDIR " + (c.tmpdir ? c.tmpdir : "unset"));
    EXPECT_EQ(TemporaryDataDirectory::BaseFolder(c.tmpdir, c.memoryFolder), c.expected);
  }
  std::filesystem::remove_all(memory);
}

}  // namespace
