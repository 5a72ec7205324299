/*
 * Checks which level the game configuration picks for an index. Small configurations are built
 * from templates that hold just a named root, so the name of the returned level shows which list
 * and which slot it came from. A table covers the base and loop levels, and separate tests cover
 * debug mode and indices that have no level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "game/infrastructure/GameConfig.h"

namespace {

using game::infrastructure::GameConfig;

// The registry is static so that the templates share one; the store pointer is empty because these
// templates are never instantiated.
GameConfig::LevelTemplate Level(const std::string& name) {
  static const auto registry = std::make_shared<const engine::assets::TypeRegistry>();
  engine::assets::TemplateNode root;
  root.name = name;
  return std::make_shared<const engine::assets::Template>("Levels/" + name, std::vector{root}, registry,
                                                          std::weak_ptr<engine::assets::ResourceStore>());
}

// Names carry the list and the position, as in Base2 or Loop0. The debug level is set even when
// debug mode is off, so a wrong pick would show.
GameConfig MakeConfig(int baseCount, int loopCount) {
  GameConfig config;
  for (int i = 0; i < baseCount; ++i) config.BaseLevels.push_back(Level("Base" + std::to_string(i)));
  for (int i = 0; i < loopCount; ++i) config.LoopLevels.push_back(Level("Loop" + std::to_string(i)));
  config.DebugLevel = Level("Debug");
  return config;
}

struct SelectionCase {
  int baseCount;
  int loopCount;
  int index;
  const char* expected;
};

class LevelSelection : public ::testing::TestWithParam<SelectionCase> {};

// An index below the base count picks that base level. From there on the loop level is the index
// modulo the loop count, without first subtracting the base count: with 3 base and 5 loop levels,
// index 3 gives Loop3, not Loop0, and index 5 gives Loop0. With 10 and 4, index 10 gives 10 mod 4
// = 2.
TEST_P(LevelSelection, BaseLevelsFirstThenLoopLevelsByTheRawIndex) {
  const SelectionCase& c = GetParam();
  const GameConfig config = MakeConfig(c.baseCount, c.loopCount);
  EXPECT_EQ(config.GetLevelByIndex(c.index)->Name(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(GameConfig, LevelSelection,
                         ::testing::Values(SelectionCase{3, 5, 0, "Base0"}, SelectionCase{3, 5, 2, "Base2"},
                                           SelectionCase{3, 5, 3, "Loop3"}, SelectionCase{3, 5, 5, "Loop0"},
                                           SelectionCase{10, 4, 10, "Loop2"}, SelectionCase{10, 4, 11, "Loop3"},
                                           SelectionCase{10, 4, 12, "Loop0"}, SelectionCase{10, 4, 13, "Loop1"},
                                           SelectionCase{10, 4, 14, "Loop2"}, SelectionCase{0, 2, 7, "Loop1"}));

TEST(GameConfig, DebugModePlaysTheDebugLevelForAnyIndex) {
  GameConfig config = MakeConfig(2, 0);
  config.isDebugMode = true;
  // 5 and -3 have no level in the normal lists, so debug mode must be decided before the index is
  // looked at.
  for (int index : {0, 1, 5, -3}) EXPECT_EQ(config.GetLevelByIndex(index)->Name(), "Debug") << index;
}

TEST(GameConfig, AnIndexWithoutALevelIsOutOfRange) {
  // With no loop levels there is nothing to take the modulo by, so the index past the base levels
  // must throw instead.
  EXPECT_THROW(MakeConfig(2, 0).GetLevelByIndex(2), std::out_of_range);
  EXPECT_THROW(MakeConfig(2, 3).GetLevelByIndex(-1), std::out_of_range);
  EXPECT_THROW(MakeConfig(0, 0).GetLevelByIndex(0), std::out_of_range);
}

}  // namespace
