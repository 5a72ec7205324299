#include "app/desktop/ContentProblems.h"

#include <algorithm>

#include "app/sim/GameContent.h"
#include "engine/assets/ContentChecker.h"
#include "engine/core/LogCapture.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/ResourcesService.h"
#include "game/infrastructure/ScreensConfig.h"

namespace app::desktop {

std::vector<std::string> ContentProblems::Find(const std::filesystem::path& contentRoot) {
  // What the loaders log while checking belongs to this check, not to the running game.
  engine::core::LogCapture log(true);
  const auto store = app::sim::GameContent::CreateStore(contentRoot);
  engine::assets::ContentChecker checker(*store);
  checker.CheckAsset<game::infrastructure::GameConfig>(game::infrastructure::ResourcesService::GAME_CONFIG_PATH);
  checker.CheckAsset<game::infrastructure::ScreensConfig>(game::infrastructure::ResourcesService::SCREENS_CONFIG_PATH);
  for (const char* folder : {"Scenes", "Levels", "Templates"}) checker.CheckTemplates(folder);

  std::vector<std::string> problems;
  for (const engine::assets::AssetError& error : checker.Errors()) problems.push_back(error.Message());
  for (const std::string& line : log.Errors())
    if (std::find(problems.begin(), problems.end(), line) == problems.end()) problems.push_back(line);
  // A broken level is also reported through every file that names it ("Configs/GameConfig.json:
  // /BaseLevels/0: <the level's own problem>"); the level's own line says it all.
  std::erase_if(problems, [&problems](const std::string& line) {
    return std::any_of(problems.begin(), problems.end(), [&line](const std::string& other) {
      return other.size() < line.size() && line.ends_with(other);
    });
  });
  return problems;
}

}  // namespace app::desktop
