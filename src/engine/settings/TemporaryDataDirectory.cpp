#include "engine/settings/TemporaryDataDirectory.h"

#include <stdlib.h>

#include <cerrno>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/settings/DataDirectory.h"

namespace engine::settings {

TemporaryDataDirectory::TemporaryDataDirectory() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "coil-data-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("could not create a temporary data directory from \"" + pattern + "\": " +
                             std::generic_category().message(errno));
  _path = name.data();
  _hadOverride = DataDirectory::IsOverridden();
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
