#pragma once

#include <filesystem>

namespace engine::settings {

// A fresh, empty data directory under the system's temporary folder, used as the data
// directory while this object exists (tests, throw-away headless runs). On destruction the
// previous choice comes back and the directory is removed with everything in it.
class TemporaryDataDirectory {
 public:
  TemporaryDataDirectory();
  ~TemporaryDataDirectory();
  TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
  TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
  std::filesystem::path _previousOverride;
  bool _hadOverride = false;
};

}  // namespace engine::settings
