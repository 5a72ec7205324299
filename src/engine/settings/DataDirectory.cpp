/*
 * Picks the data folder from a process-wide override or, failing that, from the environment, and
 * remembers the answer. Override() and ClearOverride() change only the stored override path;
 * Current() finds out by comparing on its next call, so nothing has to invalidate the cache. The
 * override and the cache are function-local statics handed out by reference and used without a
 * lock.
 */
#include "engine/settings/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace engine::settings {

namespace {
bool IsUsable(const char* value) { return value != nullptr && value[0] != '\0'; }
}  // namespace

std::filesystem::path& DataDirectory::OverridePath() {
  static std::filesystem::path path;
  return path;
}

namespace {

// What Current() last worked out, and from what: the environment's values are compared as
// text, so an unchanged environment costs two getenv calls and no allocation.
struct CurrentDirectory {
  std::filesystem::path path;
  bool known = false;
  bool overridden = false;
  std::string xdgDataHome;
  std::string home;
};

CurrentDirectory& Cache() {
  static CurrentDirectory cache;
  return cache;
}

// Null and empty count as the same text, as in FromEnvironment(), where both mean unset.
bool SameText(const std::string& known, const char* value) {
  return value == nullptr ? known.empty() : known == std::string_view(value);
}

}  // namespace

std::filesystem::path DataDirectory::Path() { return Current(); }

const std::filesystem::path& DataDirectory::Current() {
  CurrentDirectory& cache = Cache();
  if (IsOverridden()) {
    if (!cache.known || !cache.overridden || cache.path.native() != OverridePath().native()) {
      cache.path = OverridePath();
      cache.overridden = true;
      cache.known = true;
    }
    return cache.path;
  }
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // After ClearOverride() the remembered texts may still match the environment while cache.path
  // holds the override's folder, so the overridden flag alone must force a new reading.
  if (!cache.known || cache.overridden || !SameText(cache.xdgDataHome, xdg) || !SameText(cache.home, home)) {
    cache.path = FromEnvironment(xdg, home);
    cache.xdgDataHome = xdg != nullptr ? xdg : "";
    cache.home = home != nullptr ? home : "";
    cache.overridden = false;
    cache.known = true;
  }
  return cache.path;
}

void DataDirectory::Override(std::filesystem::path directory) { OverridePath() = std::move(directory); }
void DataDirectory::ClearOverride() { OverridePath().clear(); }
// An empty path is the mark for "no override", so Override("") has the same effect as
// ClearOverride().
bool DataDirectory::IsOverridden() { return !OverridePath().empty(); }

std::filesystem::path DataDirectory::FromEnvironment(const char* xdgDataHome, const char* home) {
  if (IsUsable(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / kFolderName;
  if (IsUsable(home)) return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  return std::filesystem::path("coil-data");
}

}  // namespace engine::settings
