#pragma once

#include <filesystem>
#include <string>

#include "app/map/LevelPlan.h"

namespace engine::core {
class SceneObject;
class World;
}  // namespace engine::core

namespace app::map {

// Builds a level the way the game does, headless, and reads off what a level map shows:
// every road, item, gate, obstacle (with where it sweeps), rotation element, enemy and path,
// the finish, death and camera-switch volumes, and optionally the head's way through a run.
class LevelSurvey {
 public:
  struct Options {
    std::filesystem::path contentDirectory;  // empty: the bundled content
    int levelIndex = 0;                      // as stored in the settings ("CurrenLevelIndex")
    float sweepSeconds = 6.0f;               // how long moving obstacles are watched
    std::filesystem::path runFile;           // a scripted timeline to overlay, or empty
    bool autopilot = false;                  // overlay the autopilot's run instead
    float runSeconds = 90.0f;                // the longest a run is followed
  };

  // False, with `error` naming the file or what failed, when the level cannot be built.
  static bool Make(const Options& options, LevelPlan& outPlan, std::string& error);

  // The items of a level already in a world, under its root object (the level instance).
  static void Describe(const engine::core::SceneObject& levelRoot, LevelPlan& outPlan);
};

}  // namespace app::map
