#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/sim/SimOptions.h"
#include "app/sim/SimSummary.h"
#include "app/sim/FrameRecord.h"
#include "app/sim/Recording.h"
#include "app/sim/StateHash.h"
#include "app/sim/SnakeStateTracker.h"
#include "engine/core/LogCapture.h"

namespace engine::core {
class World;
}
namespace engine::input {
class IInputSource;
class ScriptedInputSource;
}
namespace engine::settings {
class TemporaryDataDirectory;
}

namespace app::sim {

// One headless run of the game: the content and data folders set up, the game scene loaded,
// frames run at the fixed step with scripted input, and what happened gathered into a
// summary. coil-sim is a thin command line over it; scenario tests boot through it too.
class SimRunner {
 public:
  explicit SimRunner(SimOptions options);
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // A timeline built in code instead of the options' input file; before Boot.
  void SetInput(std::shared_ptr<engine::input::ScriptedInputSource> input);
  // Any other finger (the autopilot's); a timeline, when there is one, wins. Before Boot.
  void SetInputSource(std::shared_ptr<engine::input::IInputSource> source);

  // Sets up the folders and the stored level index, reads the input file and loads the game
  // scene. False when any of that failed; LoadError() then says what, naming the file.
  bool Boot();
  const std::string& LoadError() const { return _loadError; }

  // One frame at the fixed step; appends to the trace when one is written.
  void StepFrame();
  // What the last frame stepped ended with (the trace's last line).
  const FrameRecord& LastFrame() const { return _record; }
  // Boot, then the options' frame budget (a replay's own length); the summary at the end.
  SimSummary Run();

  SimSummary Summary() const;
  // The level completions reported so far, in order (cheaper than a whole summary).
  const std::vector<SimSummary::LevelCompletion>& LevelsCompleted() const { return _levelsCompleted; }
  engine::core::World& World() const { return *_world; }
  bool IsBooted() const { return _world != nullptr; }
  std::int64_t FramesRun() const { return _framesRun; }
  const std::filesystem::path& ContentDirectory() const { return _contentDirectory; }
  const std::filesystem::path& DataDirectory() const { return _dataDirectory; }

  // For a process that ends as soon as the run is summarised. When nothing of the run can
  // outlive the process (its data folder is a temporary one), finishes the pending saves,
  // closes the trace, removes the folder and says true: the scene's teardown (every
  // component switched off and removed, every object freed) can then be left to the
  // process's end. False, doing nothing, when the run writes to a folder that stays.
  bool EndForExit();

  // The content bundled with the game: the build's content folder.
  static std::filesystem::path BundledContentDirectory();

 private:
  bool PrepareDataDirectory();
  bool PrepareInput();
  bool PrepareReplay();
  void AtFrameEnd();
  bool LoadScene();
  void CollectReports(std::int64_t frame);
  void WriteTraceLine();

  SimOptions _options;
  engine::core::LogCapture _log;
  std::filesystem::path _contentDirectory;
  std::filesystem::path _dataDirectory;
  std::unique_ptr<engine::settings::TemporaryDataDirectory> _temporaryData;
  std::optional<std::filesystem::path> _previousDataOverride;
  bool _overrodeData = false;
  std::shared_ptr<engine::input::ScriptedInputSource> _input;
  std::shared_ptr<engine::input::IInputSource> _otherInput;
  SnakeStateTracker _tracker;
  FrameRecord _record;  // refilled at the end of every frame
  StateHash _hash;
  std::optional<Recording> _replay;
  std::unique_ptr<engine::core::World> _world;
  std::ofstream _trace;
  std::string _loadError;
  std::int64_t _framesRun = 0;
  std::size_t _reportsSeen = 0;
  std::vector<SimSummary::LevelStart> _levelsStarted;
  std::vector<SimSummary::LevelCompletion> _levelsCompleted;
};

}  // namespace app::sim
