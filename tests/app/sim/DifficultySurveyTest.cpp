// The difficulty survey over one level: a designer tuning a level surveys that level alone.
#include <gtest/gtest.h>

#include "app/sim/DifficultySurvey.h"

namespace {

app::sim::SimOptions FixtureOptions(std::int32_t levelIndex) {
  app::sim::SimOptions options;
  options.contentDirectory = COIL_GAME_FIXTURE_CONTENT;
  options.startLevelIndex = levelIndex;
  return options;
}

TEST(DifficultySurveyTest, SurveysOnlyTheLevelAskedFor) {
  app::sim::DifficultySurvey survey(FixtureOptions(2), 1);
  const auto levels = survey.Run();
  ASSERT_EQ(levels.size(), 1u) << survey.Error();
  EXPECT_EQ(levels[0].index, 2);
  // Index 2 is past the two base levels: the loop list's only level.
  EXPECT_EQ(levels[0].name, "Levels/LevelC");
  EXPECT_EQ(levels[0].runs, 1);
}

TEST(DifficultySurveyTest, NamesALevelIndexPastTheLists) {
  app::sim::DifficultySurvey survey(FixtureOptions(3), 1);
  EXPECT_TRUE(survey.Run().empty());
  EXPECT_EQ(survey.Error(), "level index 3 is past the 3 levels of one pass over the lists");
}

}  // namespace
