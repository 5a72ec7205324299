#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app::desktop {

// Loads every configuration, scene, level and template of a content folder into a store of
// its own, without touching the running game, and lists what would stop them loading: the
// check that decides whether an edited content folder may replace the running one.
class ContentProblems {
 public:
  // "file: /json/pointer: problem" lines; empty when everything loads.
  static std::vector<std::string> Find(const std::filesystem::path& contentRoot);
};

}  // namespace app::desktop
