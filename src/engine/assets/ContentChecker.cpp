/*
 * Walks a content folder for .json files and loads each one as a template, collecting every
 * problem in one shared list instead of stopping at the first. The listing runs before the loading
 * and hands it resource paths without an extension.
 */
#include "engine/assets/ContentChecker.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/Template.h"

namespace engine::assets {

namespace fs = std::filesystem;

std::vector<std::string> ContentChecker::CheckTemplates(std::string_view folder) {
  std::vector<std::string> checked = ListFolder(folder);
  for (const auto& path : checked) _store.TryLoad<Template>(path, _errors);
  return checked;
}

std::vector<std::string> ContentChecker::ListFolder(std::string_view folder) {
  std::vector<std::string> checked;
  std::string refused;
  const auto directory = _store.ResolveFile(folder, "", refused);
  if (!directory) {
    _errors.push_back({"", "", refused});
    return checked;
  }
  std::error_code ec;
  if (!fs::is_directory(*directory, ec)) {
    _errors.push_back({"", "", "there is no folder \"" + std::string(folder) + "\" in the content folder"});
    return checked;
  }
  for (fs::recursive_directory_iterator it(*directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    // Relative to the content root, not to the folder: b.json in "Levels/a" becomes "Levels/a/b".
    fs::path relative = fs::relative(it->path(), _store.ContentRoot(), ec);
    if (ec) continue;
    checked.push_back(relative.replace_extension().generic_string());
  }
  // Directory iteration has no set order, so sorting makes results repeatable.
  std::sort(checked.begin(), checked.end());
  return checked;
}

}  // namespace engine::assets
