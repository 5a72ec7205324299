#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/snake/control/SnakeController.h"

namespace {

// A snake dropped into a scene that has none of the game's services (a misplaced template)
// reports the failure once and stays inert; nothing crashes however long the scene runs.
TEST(SnakeController, WithoutTheGameServicesItReportsAndStaysInert) {
  engine::core::LogCapture capture;
  engine::core::World world;
  auto& snake = world.CreateObject("PlayerSnake");
  snake.AddComponent<game::snake::control::SnakeController>();
  for (int i = 0; i < 5; ++i) world.Step();
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("OnCreated"), std::string::npos);
  EXPECT_NE(capture.Errors()[0].find("There is no services hub"), std::string::npos);
  EXPECT_EQ(snake.GetComponent<game::snake::control::SnakeController>()->Model(), nullptr);
}

}  // namespace
