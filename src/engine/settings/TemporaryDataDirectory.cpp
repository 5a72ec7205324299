/*
 * Creates a uniquely named folder, points DataDirectory at it for the object's lifetime and undoes
 * both in the destructor. The override is replaced only after mkdtemp() has succeeded, so a failed
 * creation throws with the data directory unchanged. Nested objects must be destroyed in reverse
 * order, since each puts back the override it found.
 */
#include "engine/settings/TemporaryDataDirectory.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/settings/DataDirectory.h"

namespace engine::settings {

namespace {

// Below this much free room a memory folder is left to others (a container's small /dev/shm).
constexpr std::uintmax_t kMemoryFolderRoomNeeded = 256ull << 20;

bool HasRoomToSpare(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  // Creating an entry in a folder takes both write and search permission.
  return !error && space.available >= kMemoryFolderRoomNeeded && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::filesystem::path TemporaryDataDirectory::BaseFolder(const char* tmpdir,
                                                         const std::filesystem::path& memoryFolder) {
  if ((tmpdir == nullptr || *tmpdir == '\0') && HasRoomToSpare(memoryFolder)) return memoryFolder;
  return std::filesystem::temp_directory_path();
}

TemporaryDataDirectory::TemporaryDataDirectory() {
  const std::string pattern = (BaseFolder(::getenv("TMPDIR"), "/dev/shm") / "coil-data-XXXXXX").string();
  // mkdtemp() fills in the X characters in place, so it gets a writable, terminated copy; pattern
  // stays whole for the error message.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("could not create a temporary data directory from \"" + pattern + "\": " +
                             std::generic_category().message(errno));
  _path = name.data();
  _hadOverride = DataDirectory::IsOverridden();
  // Without an override nothing is kept, so the destructor returns to following the environment
  // instead of pinning the folder it named at construction.
  if (_hadOverride) _previousOverride = DataDirectory::Path();
  DataDirectory::Override(_path);
}

TemporaryDataDirectory::~TemporaryDataDirectory() {
  if (_hadOverride) {
    DataDirectory::Override(_previousOverride);
  } else {
    DataDirectory::ClearOverride();
  }
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace engine::settings
