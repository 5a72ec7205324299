#pragma once

#include <filesystem>

namespace engine::settings {

// A fresh, empty data directory, used as the data directory while this object exists (tests,
// throw-away headless runs). On destruction the previous choice comes back and the directory
// is removed with everything in it. It lies in memory (/dev/shm) where that is possible: what
// is written there is thrown away anyway, and a disk folder makes every atomic save's flushes
// and the final removal cost milliseconds of a short run.
class TemporaryDataDirectory {
 public:
  TemporaryDataDirectory();
  ~TemporaryDataDirectory();
  TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
  TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }

  // Where the directory is made: the folder TMPDIR names when it is set, else `memoryFolder`
  // when it is a directory with room to spare, else the system's temporary folder.
  static std::filesystem::path BaseFolder(const char* tmpdir, const std::filesystem::path& memoryFolder);

 private:
  std::filesystem::path _path;
  std::filesystem::path _previousOverride;
  bool _hadOverride = false;
};

}  // namespace engine::settings
