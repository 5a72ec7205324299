#include "engine/settings/DataDirectory.h"

#include <cstdlib>
#include <utility>

namespace engine::settings {

namespace {
bool IsUsable(const char* value) { return value != nullptr && value[0] != '\0'; }
}  // namespace

std::filesystem::path& DataDirectory::OverridePath() {
  static std::filesystem::path path;
  return path;
}

std::filesystem::path DataDirectory::Path() {
  if (IsOverridden()) return OverridePath();
  return FromEnvironment(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void DataDirectory::Override(std::filesystem::path directory) { OverridePath() = std::move(directory); }
void DataDirectory::ClearOverride() { OverridePath().clear(); }
bool DataDirectory::IsOverridden() { return !OverridePath().empty(); }

std::filesystem::path DataDirectory::FromEnvironment(const char* xdgDataHome, const char* home) {
  if (IsUsable(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / kFolderName;
  if (IsUsable(home)) return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  return std::filesystem::path("coil-data");
}

}  // namespace engine::settings
