#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeView.h"

namespace {

using engine::core::Handle;
using engine::core::SceneObject;
using game::snake::control::SnakeController;

// The game's own content, with the enemies' test level as the level played, run headless with
// the finger held down from the first frame: the player runs straight up the centre lane.
class EnemyScenario : public ::testing::Test {
 protected:
  EnemyScenario() {
    const std::filesystem::path content = scratch.Path() / "content";
    std::filesystem::copy(app::sim::SimRunner::BundledContentDirectory(), content,
                          std::filesystem::copy_options::recursive);
    PlayTestLevel(content / "Configs/GameConfig.json");
    options.contentDirectory = content;
    options.dataDirectory = scratch.Path() / "data";
    runner = std::make_unique<app::sim::SimRunner>(options);
    auto input = std::make_shared<engine::input::ScriptedInputSource>();
    input->Press(1, {540.0f, 1500.0f});
    runner->SetInput(input);
  }

  static void PlayTestLevel(const std::filesystem::path& gameConfig) {
    nlohmann::json config = nlohmann::json::parse(std::ifstream(gameConfig), nullptr, true, true);
    config["isDebugMode"] = true;
    config["DebugLevel"] = "Levels/TestEnemies";
    std::ofstream(gameConfig, std::ios::trunc) << config.dump(2);
  }

  void Boot() {
    ASSERT_TRUE(runner->Boot()) << runner->LoadError();
    for (int i = 0; i < 3 && player.Get() == nullptr; ++i) {
      runner->StepFrame();
      player = runner->World().FindComponent<SnakeController>();
    }
    ASSERT_NE(player.Get(), nullptr);
    ASSERT_EQ(player->Object().Name(), "PlayerSnake");
    edible = EnemySnake("EdibleEnemy");
    ASSERT_NE(edible.Get(), nullptr);
  }

  // Runs frames while `goOn` holds, at most `maxFrames`; returns the frames run.
  template <class Condition>
  int RunWhile(int maxFrames, Condition goOn) {
    int frames = 0;
    while (frames < maxFrames && goOn()) {
      runner->StepFrame();
      ++frames;
    }
    return frames;
  }

  SceneObject* EnemySnake(const char* name) const {
    SceneObject* enemy = runner->World().FindObject(name);
    return enemy != nullptr ? enemy->FindChild("Snake") : nullptr;
  }

  int PlayerNodes() const { return static_cast<int>(player->Model()->Nodes().size()); }

  engine::settings::TemporaryDataDirectory scratch;
  app::sim::SimOptions options;
  std::unique_ptr<app::sim::SimRunner> runner;
  Handle<SnakeController> player;
  Handle<SceneObject> edible;
};

TEST_F(EnemyScenario, ThePlayerSwallowsTheEdibleEnemyAndGrowsByItsReward) {
  Boot();
  const int startNodes = PlayerNodes();
  const float startHead = player->View()->Head()->GetTransform().LossyScale().x;

  RunWhile(600, [&] { return edible.Get() != nullptr; });
  ASSERT_EQ(edible.Get(), nullptr) << "the edible enemy is still there";
  ASSERT_NE(player.Get(), nullptr);
  // Its reward keeps coming for 5 / swallow speed seconds after the swallow began.
  RunWhile(90, [] { return true; });

  EXPECT_EQ(PlayerNodes(), startNodes + 10);
  EXPECT_NEAR(player->Model()->NodeScaleMultiplier(), 1.2f, 1e-4f);
  // Each portion tweens the head from its scale at that moment, so portions that overlap
  // earlier tweens still under way add less than their tenth of 0.3.
  const float head = player->View()->Head()->GetTransform().LossyScale().x;
  EXPECT_GT(head, startHead + 0.1f);
  EXPECT_LE(head, startHead + 0.3f + 1e-4f);
  EXPECT_TRUE(runner->Summary().levelsCompleted.empty());
  EXPECT_TRUE(runner->Summary().Clean()) << runner->Summary().ToJson().dump(2);
}

TEST_F(EnemyScenario, TheTooBigEnemyFurtherOnIsBittenThreeTimesAndCostsThePlayerTheLevel) {
  Boot();
  Handle<SceneObject> big(EnemySnake("BigEnemy"));
  Handle<SnakeController> bigSnake(big->GetComponent<SnakeController>());
  const auto bigNodes = [&] { return static_cast<int>(bigSnake->Model()->Nodes().size()); };

  // The edible one first: the player meets the big one with 10 + 10 nodes.
  RunWhile(600, [&] { return edible.Get() != nullptr; });
  RunWhile(600, [&] { return bigNodes() == 30; });
  EXPECT_EQ(PlayerNodes(), 20);

  std::vector<int> counts{30};
  RunWhile(600, [&] {
    if (bigNodes() != counts.back()) counts.push_back(bigNodes());
    return player.Get() != nullptr;
  });
  EXPECT_EQ(counts, (std::vector<int>{30, 25, 20, 15}));
  ASSERT_EQ(player.Get(), nullptr) << "the player is still alive";
  const auto completed = runner->Summary().levelsCompleted;
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_FALSE(completed[0].won);
  // The big one stays where it stopped, with its head and the ten nodes behind it and five more.
  ASSERT_NE(big.Get(), nullptr);
  EXPECT_EQ(bigNodes(), 15);
}

}  // namespace
