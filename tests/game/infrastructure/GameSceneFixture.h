#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsReport.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/InputService.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/infrastructure/ScreenService.h"

namespace coiltest {

// The game scene of a small content fixture (two base levels A and B, one loop level C, a
// debug level and the two result screens), booted in a world of its own with a fresh data
// directory and a scripted input timeline. The analytics stand-in is brought up only when a
// test asks, so the moments before and after its notification can be told apart.
class GameSceneFixture : public ::testing::Test {
 protected:
  using Report = engine::analytics::AnalyticsReport;

  GameSceneFixture();
  ~GameSceneFixture() override;

  // Replaces a file of the copied content before Boot (the configuration of one case).
  void WriteContent(const std::string& path, std::string_view text);
  void RemoveContent(const std::string& path);
  void StoreLevelIndex(int index);

  // Loads the scene; false when it could not be loaded.
  bool Boot();
  // Brings the analytics stand-in up: its notification comes in the next frame.
  void StartAnalytics();
  void Step(int frames = 1);

  game::infrastructure::GameBootstrapper& Bootstrapper() const;
  game::infrastructure::ServicesHub& Hub() const;
  game::infrastructure::GameService& Game() const;
  game::infrastructure::LevelsMangerService& Levels() const;
  game::infrastructure::InputService& Input() const;
  game::infrastructure::ScreenService& Screens() const;

  // The names of the live (not being destroyed) children of the game root, and of the shown
  // (also switched on) ones of the UI root.
  std::vector<std::string> LevelNames() const;
  std::vector<std::string> ScreenNames() const;
  // The stored level index, read back from the data directory's file; -1 when absent.
  int StoredLevelIndex() const;
  // The analytics reports since the fixture started.
  std::vector<Report> Reports() const;
  // Clicks the live button of that name; false when there is none or it took no click.
  bool ClickButton(std::string_view name) const;

  static Report Start(int level) { return {Report::Kind::LevelStart, level, false}; }
  static Report Completed(int level, bool won) { return {Report::Kind::LevelCompleted, level, won}; }

  engine::core::LogCapture log;
  engine::settings::TemporaryDataDirectory data;
  std::filesystem::path content;
  std::shared_ptr<engine::input::ScriptedInputSource> input = std::make_shared<engine::input::ScriptedInputSource>();
  std::shared_ptr<engine::assets::ResourceStore> store;
  std::unique_ptr<engine::core::World> world;

 private:
  std::vector<std::string> LiveChildNames(const char* rootName, bool shownOnly) const;
};

}  // namespace coiltest
