// The whole logic frame of a heavy level: every per-frame callback, physics, the sensors, the
// body meshes and the tweens of a player of 400 nodes (the argument: 2,000 in the second case)
// running up the road with the finger held, ten enemies of 60 nodes crawling along their paths
// beside it, and 300 colliders of scenery. The level is the game's own content (player and
// enemy templates, road, finish), placed by a level file written for the benchmark, and runs in
// the headless runner. The time reported is the time of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/snake/control/SnakeController.h"

namespace {

using nlohmann::json;

constexpr int kEnemies = 10;
constexpr int kRoadPieces = 25;
constexpr int kSceneryColliders = 300 - kRoadPieces - 2;  // with the road, finish and death volume
constexpr float kPlayerNodeSpacing = 0.5f;  // the game's spacing
constexpr float kEnemyLength = 24.0f;       // 60 nodes at the enemies' spacing of 0.4

json HeavyLevel() {
  json children = json::array();
  children.push_back({{"template", "Templates/Level/DeathVolume"}, {"position", {0, -10, -100}}});
  // Road pieces of the template's own 40 units: ray casts against one box stretched to a
  // kilometre lose precision and let snakes sink through it.
  for (int i = 0; i < kRoadPieces; ++i)
    children.push_back({{"template", "Templates/Level/Road"}, {"name", "Road" + std::to_string(i)},
                        {"position", {0, 0, -210 + 40 * i}}});
  children.push_back({{"template", "Templates/Snake/PlayerSnake"}, {"name", "PlayerSnake"}, {"position", {0, 0.5, 4}}});
  for (int i = 0; i < kEnemies; ++i) {
    const float x = i % 2 == 0 ? -3.5f : 3.5f;
    children.push_back(
        {{"template", "Templates/Snake/EnemySnake"},
         {"name", "Enemy" + std::to_string(i)},
         {"position", {x, 0, 30 + 12 * i}},
         {"overrides",
          {{"Snake#SnakeEnemy", {{"_snakeConfig", {{"_defaultLength", kEnemyLength}}}}},
           {"Path#PathComponent", {{"points", {{0, 0, 0}, {0, 0, 400}, {0, 0, 800}}}}}}}});
  }
  for (int i = 0; i < kSceneryColliders; ++i) {
    const float x = i % 2 == 0 ? -7.0f : 7.0f;
    children.push_back({{"name", "Scenery" + std::to_string(i)},
                        {"layer", "Obstacles"},
                        {"position", {x, 0.5, 2.0f * static_cast<float>(i / 2)}},
                        {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}}}}});
  }
  children.push_back({{"template", "Templates/Level/Finish"}, {"position", {0, 0, 780}}});
  return {{"name", "BenchHeavy"},
          {"components",
           {{{"type", "LevelController"},
             {"fields", {{"deathTrigger", "DeathVolume#CollisionHandler"}, {"finishTrigger", "Finish#CollisionHandler"}}}}}},
          {"children", children}};
}

// The bundled content with the heavy level as the one played and the player `playerNodes`
// nodes long.
void PrepareContent(const std::filesystem::path& content, int playerNodes) {
  std::filesystem::copy(app::sim::SimRunner::BundledContentDirectory(), content,
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path configFile = content / "Configs/GameConfig.json";
  json config = json::parse(std::ifstream(configFile), nullptr, true, true);
  config["isDebugMode"] = true;
  config["DebugLevel"] = "Levels/BenchHeavy";
  config["_snakeConfig"]["_defaultLength"] = kPlayerNodeSpacing * static_cast<float>(playerNodes);
  config["_snakeConfig"]["maxLength"] = std::max(1000, 2 * playerNodes);
  std::ofstream(configFile, std::ios::trunc) << config.dump(2);
  std::ofstream(content / "Levels/BenchHeavy.json", std::ios::trunc) << HeavyLevel().dump(2);
}

void BM_HeavyEnemyLevelFrame(benchmark::State& state) {
  engine::settings::TemporaryDataDirectory scratch;
  PrepareContent(scratch.Path() / "content", static_cast<int>(state.range(0)));
  app::sim::SimOptions options;
  options.contentDirectory = scratch.Path() / "content";
  options.dataDirectory = scratch.Path() / "data";
  app::sim::SimRunner runner(options);
  auto input = std::make_shared<engine::input::ScriptedInputSource>();
  input->Press(1, {540.0f, 1500.0f});
  runner.SetInput(input);
  if (!runner.Boot()) {
    state.SkipWithError(runner.LoadError().c_str());
    return;
  }
  engine::core::World& world = runner.World();
  for (int i = 0; i < 120; ++i) world.Step();  // the level starts; buffers and meshes grow once

  std::vector<game::snake::control::SnakeController*> snakes;
  world.FindComponents(snakes);
  std::size_t nodes = 0;
  for (auto* snake : snakes) nodes += snake->Model()->Nodes().size();
  if (snakes.size() != kEnemies + 1) {
    state.SkipWithError(("expected 11 snakes, found " + std::to_string(snakes.size())).c_str());
    return;
  }

  const bench::AllocationScope allocations;
  for (auto _ : state) world.Step();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
  state.counters["snakes"] = static_cast<double>(snakes.size());
  // Snakes that left the road would make the frame cheaper; there must be none.
  int fallen = 0;
  for (const auto* snake : snakes) fallen += snake->GetTransform().Position().y < 0.0f ? 1 : 0;
  state.counters["fallen"] = fallen;
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["colliders"] = static_cast<double>(world.System<engine::physics::PhysicsWorld>().ColliderCount());
}

}  // namespace

BENCHMARK(BM_HeavyEnemyLevelFrame)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_MAIN();
