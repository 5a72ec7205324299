#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/check/CheckFinding.h"

namespace engine::assets {
class ResourceStore;
}
namespace engine::core {
class World;
}
namespace game::infrastructure {
class GameConfig;
}

namespace app::check {

// What coil-check does, for a content folder: loads every template, configuration, material
// and animation, builds every level of the level list, the loop list and the debug level
// headless for one frame, and gathers every problem it meets (errors the game cannot run,
// warnings for values outside the usual range of their field and for levels that are almost
// certainly wrong), each one once.
class ContentCheck {
 public:
  explicit ContentCheck(std::filesystem::path contentDirectory);

  void Run();

  const std::vector<CheckFinding>& Findings() const { return _findings; }
  int Count(CheckFinding::Severity severity) const;
  // 0 clean, 1 warnings only, 2 errors.
  int ExitCode() const;
  int FilesChecked() const { return _filesChecked; }
  int LevelsBuilt() const { return _levelsBuilt; }

 private:
  struct LevelToBuild {
    std::string path;  // "Levels/Level1"
    int index = 0;     // the stored level index that plays it
    bool debug = false;
  };

  void LoadEveryFile();
  std::vector<LevelToBuild> LevelsOf(const game::infrastructure::GameConfig& config) const;
  void BuildLevel(const LevelToBuild& level);
  std::filesystem::path DebugContentCopy();
  void CheckItemsOnRoads(engine::core::World& world, const std::string& levelFile);
  void Add(CheckFinding finding);
  void DropConsequences();

  std::filesystem::path _content;
  // The store every file was loaded through; what failed in it stays failed.
  std::shared_ptr<engine::assets::ResourceStore> _store;
  std::filesystem::path _debugCopy;
  std::vector<CheckFinding> _findings;
  int _filesChecked = 0;
  int _levelsBuilt = 0;
};

}  // namespace app::check
