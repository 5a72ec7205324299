#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/FieldList.h"
#include "engine/assets/LazyAsset.h"
#include "engine/assets/Template.h"
#include "game/configs/AdsConfig.h"
#include "game/configs/MovementConfig.h"
#include "game/configs/SnakeConfig.h"

namespace game::infrastructure {

// The game configuration asset ("Configs/GameConfig"): the level lists, the debug switch and
// the records that shape the player's snake. Read-only at run time.
class GameConfig {
 public:
  // Levels load when first played: parsing every level at start-up was most of the boot.
  using LevelTemplate = engine::assets::LazyAsset<engine::assets::Template>;

  static void DescribeFields(engine::assets::FieldList<GameConfig>& fields);

  // Played once each, in order, from index 0.
  std::vector<LevelTemplate> BaseLevels;
  // Repeated after the base levels.
  std::vector<LevelTemplate> LoopLevels;
  // Always play DebugLevel and never advance the level index.
  bool isDebugMode = false;
  LevelTemplate DebugLevel;
  game::configs::AdsConfig AdsConfig;

  const game::configs::SnakeConfig& SnakeConfig() const { return _snakeConfig; }
  const game::configs::MovementConfig& MovementConfig() const { return _movementConfig; }
  bool IsDebugMode() const { return isDebugMode; }

  // The level for a level index: DebugLevel in debug mode; else the base level i while there
  // is one; else loop level (i mod loop count), i being the raw index. std::out_of_range for a
  // negative index or an index past the base levels with no loop levels.
  const LevelTemplate& GetLevelByIndex(int i) const;

 private:
  game::configs::SnakeConfig _snakeConfig;
  game::configs::MovementConfig _movementConfig;
};

}  // namespace game::infrastructure
