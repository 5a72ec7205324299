// Snakes built from faulty content inside the running game: each problem is reported once,
// naming the snake, and the game goes on without crashing.
#include <gtest/gtest.h>

#include "app/sim/SimRunner.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/snake/control/SnakeController.h"

namespace {

TEST(MisplacedSnake, AnEnemyWithoutAPathIsReportedByNameAndStaysInert) {
  engine::settings::TemporaryDataDirectory data;
  app::sim::SimOptions options;
  options.dataDirectory = data.Path();
  app::sim::SimRunner runner(options);
  ASSERT_TRUE(runner.Boot()) << runner.LoadError();
  runner.StepFrame();  // the first level is in play

  engine::core::LogCapture capture;
  {
    engine::core::World::CreationBatch batch(runner.World());
    auto& stray = runner.World().CreateObject("StrayEnemy");
    stray.AddComponent<game::snake::control::SnakeController>()._snakeType = common::SnakeType::Enemy;
  }
  for (int i = 0; i < 10; ++i) runner.StepFrame();
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("\"StrayEnemy\" has no PathCreatorHandler"), std::string::npos);
}

}  // namespace
