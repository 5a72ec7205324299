/*
 * Describes the game configuration to the asset reader and picks the level template for an index:
 * the debug level, then the base list, then the repeating loop list.
 */
#include "game/infrastructure/GameConfig.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Reflection.h"

namespace game::infrastructure {

void GameConfig::DescribeFields(engine::assets::FieldList<GameConfig>& fields) {
  fields.Field("BaseLevels", &GameConfig::BaseLevels)
      .Field("LoopLevels", &GameConfig::LoopLevels)
      .Field("isDebugMode", &GameConfig::isDebugMode)
      .Field("DebugLevel", &GameConfig::DebugLevel)
      .Field("AdsConfig", &GameConfig::AdsConfig)
      .Field("_snakeConfig", &GameConfig::_snakeConfig)
      .Required()
      .Field("_movementConfig", &GameConfig::_movementConfig)
      .Required();
}

const GameConfig::LevelTemplate& GameConfig::GetLevelByIndex(int i) const {
  // Tested first, so in debug mode even a negative index yields DebugLevel.
  if (isDebugMode) return DebugLevel;
  if (i < 0) throw std::out_of_range("There is no level for the negative index " + std::to_string(i));
  const auto baseCount = static_cast<int>(BaseLevels.size());
  if (i < baseCount) return BaseLevels[static_cast<std::size_t>(i)];
  if (LoopLevels.empty()) {
    throw std::out_of_range("There is no level for index " + std::to_string(i) + ": " + std::to_string(baseCount) +
                            " base levels and no loop levels");
  }
  // The raw index is wrapped, not the distance past the base levels. With 3 base and 2 loop
  // levels, index 3 gives LoopLevels[1] and index 4 gives LoopLevels[0].
  return LoopLevels[static_cast<std::size_t>(i) % LoopLevels.size()];
}

}  // namespace game::infrastructure
