/*
 * Drives one headless run of the game. Boot resolves the content folder, prepares the replay, the
 * data folder and the input, then builds the world and loads the scene. StepFrame advances the
 * world by one frame; inside that step a probe system calls AtFrameEnd, which gathers the
 * analytics reports, refills the frame record and feeds both to the hash. Summary reads what has
 * been gathered, also after a failed Boot. The data folder override and the settings store are
 * shared by the process, so the destructor takes the run down in a fixed order and puts the
 * earlier override back.
 */
#include "app/sim/SimRunner.h"

#include <functional>
#include <utility>

#include "app/sim/ContentFingerprint.h"
#include "app/sim/GameContent.h"
#include "engine/analytics/AnalyticsSdk.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "app/autopilot/Autopilot.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PilotedInputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/DataDirectory.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "engine/ui/ButtonPointerSystem.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/infrastructure/ResourcesService.h"

namespace app::sim {

namespace {

// The start level is stored and the summary's stored level is read under this one key.
constexpr std::string_view kLevelKey = game::infrastructure::LevelsMangerService::CURRENT_LEVEL_KEY;

// Calls the runner at the world's last stage, after every step of the frame and before what
// was destroyed in it goes away: a snake that died in the frame is still there to be read.
class FrameEndProbe : public engine::core::WorldSystem {
 public:
  explicit FrameEndProbe(engine::core::World&) {}
  // Render is the only stage asked for, so RunStage need not look at the stage it is given.
  std::uint32_t Stages() const override { return engine::core::StageBit(engine::core::FrameStage::Render); }
  void RunStage(engine::core::FrameStage) override { _atFrameEnd(); }
  void SetCall(std::function<void()> atFrameEnd) { _atFrameEnd = std::move(atFrameEnd); }

 private:
  // Starts as a function that does nothing, because calling an empty std::function throws; the
  // probe exists before SetCall gives it its target.
  std::function<void()> _atFrameEnd = [] {};
};

}  // namespace

SimRunner::SimRunner(SimOptions options) : _options(std::move(options)), _log(true) {
  // A level's start and end are noted mid-run: room for a run through many levels.
  constexpr std::size_t kKeptLevelReports = 64;
  // Starting room, not a limit: a 65th report still goes in, at the price of a reallocation.
  _levelsStarted.reserve(kKeptLevelReports);
  _levelsCompleted.reserve(kKeptLevelReports);
}

SimRunner::~SimRunner() {
  // The scene goes, and its last save is finished, before the data folder it writes to.
  _world.reset();
  // An empty path means Boot stopped before choosing a folder, as after a refused replay, so this
  // run has no saves to finish.
  if (!_dataDirectory.empty()) engine::settings::SettingsStore::Shared()->Flush();
  // The temporary folder goes first, so that restoring the override is the last change to the
  // process-wide path.
  _temporaryData.reset();
  if (_overrodeData) {
    if (_previousDataOverride) {
      engine::settings::DataDirectory::Override(*_previousDataOverride);
    } else {
      engine::settings::DataDirectory::ClearOverride();
    }
  }
}

// The flush has to come before the folder is removed, since the pending saves go into it.
// Afterwards _temporaryData is null, so a second call returns false.
bool SimRunner::EndForExit() {
  if (_temporaryData == nullptr) return false;
  engine::settings::SettingsStore::Shared()->Flush();
  if (_trace.is_open()) _trace.close();
  _temporaryData.reset();
  return true;
}

void SimRunner::SetInput(std::shared_ptr<engine::input::ScriptedInputSource> input) { _input = std::move(input); }

void SimRunner::SetInputSource(std::shared_ptr<engine::input::IInputSource> source) {
  _otherInput = std::move(source);
}

std::filesystem::path SimRunner::BundledContentDirectory() { return COIL_BUNDLED_CONTENT_DIR; }

bool SimRunner::Boot() {
  _contentDirectory = _options.contentDirectory.empty() ? BundledContentDirectory() : _options.contentDirectory;
  // The order matters, and the first failure stops the chain: PrepareReplay sets the start level
  // that PrepareDataDirectory stores, and the timeline that keeps PrepareInput from reading the
  // input file.
  if (!PrepareReplay() || !PrepareDataDirectory() || !PrepareInput()) return false;
  if (!_options.traceFile.empty()) {
    _trace.open(_options.traceFile, std::ios::out | std::ios::trunc);
    if (!_trace) {
      _loadError = _options.traceFile.string() + ": the trace file cannot be written";
      return false;
    }
  }
  // The report list is reached statically and _reportsSeen is an index into it, so both start over
  // together; an index left from before would skip the new run's first reports.
  engine::analytics::AnalyticsSdk::Reset();
  _reportsSeen = 0;
  if (!LoadScene()) return false;
  // Reports made while the scene loaded are booked on frame 0.
  CollectReports(0);
  return true;
}

bool SimRunner::PrepareDataDirectory() {
  // Set before anything can fail, so the destructor undoes the override after a failed Boot too.
  _overrodeData = true;
  // Has to be read before either branch below changes the path. Without an earlier override it
  // stays unset, and the destructor clears the override instead.
  if (engine::settings::DataDirectory::IsOverridden()) _previousDataOverride = engine::settings::DataDirectory::Path();
  if (_options.dataDirectory.empty()) {
    _temporaryData = std::make_unique<engine::settings::TemporaryDataDirectory>();
    _dataDirectory = _temporaryData->Path();
  } else {
    _dataDirectory = _options.dataDirectory;
    engine::settings::DataDirectory::Override(_dataDirectory);
  }
  if (_options.startLevelIndex) {
    if (!engine::settings::SettingsStore::Shared()->SetInt(kLevelKey, *_options.startLevelIndex)) {
      _loadError = (_dataDirectory / engine::settings::SettingsStore::kFileName).string() +
                   ": the start level index cannot be stored";
      return false;
    }
  }
  return true;
}

// Turns a recording into ordinary settings of the run: its level replaces the options' start
// level, and its timeline replaces one given through SetInput. Without a replay file nothing
// changes and the result is true.
bool SimRunner::PrepareReplay() {
  if (_options.replayFile.empty()) return true;
  _replay = Recording::Load(_options.replayFile, _loadError);
  if (!_replay) return false;
  // Needs _contentDirectory, which is why Boot resolves that before anything else.
  const std::string fingerprint = ContentFingerprint::Of(_contentDirectory);
  if (_replay->contentFingerprint != fingerprint) {
    _loadError = _options.replayFile.string() + ": recorded on content of fingerprint " +
                 _replay->contentFingerprint + ", but " + _contentDirectory.string() + " has fingerprint " +
                 fingerprint + "; a replay on other content would not be the same run";
    return false;
  }
  _options.startLevelIndex = _replay->levelIndex;
  // The timeline is dumped to text because Parse takes text. A null result fails Boot.
  _input = engine::input::ScriptedInputSource::Parse(_replay->timeline.dump(),
                                                    _options.replayFile.string() + " (timeline)", _loadError);
  return _input != nullptr;
}

bool SimRunner::PrepareInput() {
  // The autopilot only fills an empty place. An input file may still be loaded below, and
  // LoadScene then prefers it to the autopilot.
  if (!_input && !_otherInput && _options.autopilot)
    _otherInput = std::make_shared<engine::input::PilotedInputSource>(std::make_shared<autopilot::Autopilot>());
  // A timeline that is already set, by SetInput or a replay, wins, and the input file is not even
  // opened.
  if (_input || _options.inputFile.empty()) return true;
  _input = engine::input::ScriptedInputSource::LoadFile(_options.inputFile, _loadError);
  return _input != nullptr;
}

bool SimRunner::LoadScene() {
  // With an error code is_directory returns false instead of throwing, so a path that cannot be
  // examined ends in the same message as a missing one.
  std::error_code ignored;
  if (!std::filesystem::is_directory(_contentDirectory, ignored)) {
    _loadError = _contentDirectory.string() + ": the content folder does not exist";
    return false;
  }
  auto store = GameContent::CreateStore(_contentDirectory);
  // Problems of the configurations show up now rather than at the first level's end.
  if (!store->Load<game::infrastructure::ScreensConfig>(game::infrastructure::ResourcesService::SCREENS_CONFIG_PATH)) {
    _loadError = std::string(game::infrastructure::ResourcesService::SCREENS_CONFIG_PATH) + ": cannot be loaded";
    return false;
  }

  // The clock, the store, the input and the probe are set up before the scene loads, so that
  // whatever runs during loading already finds them.
  _world = std::make_unique<engine::core::World>();
  _world->Clock().UseFixedStep(_options.fixedStep);
  _world->System<engine::assets::AssetServices>().SetStore(store);
  auto& input = _world->System<engine::input::InputSystem>();
  // With neither source set, the input system keeps the one it has.
  if (_input) {
    input.SetSource(_input);
  } else if (_otherInput) {
    input.SetSource(_otherInput);
  }
  _world->System<engine::ui::ButtonPointerSystem>();
  // The analytics stand-in reports that it has initialised in the first frame.
  _world->System<engine::analytics::AnalyticsSystem>();
  // The callback holds a plain pointer to the runner. That works because the runner cannot be
  // copied and its destructor drops the world first, while the members AtFrameEnd uses still
  // exist.
  _world->System<FrameEndProbe>().SetCall([this] { AtFrameEnd(); });

  engine::assets::SceneLoader loader(store, *_world);
  if (loader.LoadScene(_options.sceneIndex) == nullptr) {
    _loadError = _contentDirectory.string() + ": the scene of build index " + std::to_string(_options.sceneIndex) +
                 " cannot be loaded";
    return false;
  }
  // A scene that loaded is not yet a running game: the bootstrapper must be there and must have
  // its services.
  const auto* bootstrapper = _world->FindComponent<game::infrastructure::GameBootstrapper>();
  if (bootstrapper == nullptr || bootstrapper->Services() == nullptr) {
    _loadError = loader.ScenePath(_options.sceneIndex) +
                 (bootstrapper == nullptr ? ": the scene has no GameBootstrapper" : ": the game services could not start");
    return false;
  }
  return true;
}

void SimRunner::StepFrame() {
  // Reports made between frames (by a test, a tool) belong to the frame before.
  CollectReports(_framesRun);
  // A replay sets the step of each frame: with 3 recorded steps, frames 0 to 2 take steps[0] to
  // steps[2]. Beyond the recording no new step is set here.
  if (_replay && _framesRun < static_cast<std::int64_t>(_replay->steps.size()))
    _world->Clock().UseFixedStep(_replay->steps[static_cast<std::size_t>(_framesRun)]);
  // The probe runs AtFrameEnd within this call, so _record already describes this frame when the
  // trace line is written.
  _world->Step();
  // Counts only the frames stepped here, while AtFrameEnd takes its number from the world's clock.
  ++_framesRun;
  if (_trace.is_open()) WriteTraceLine();
}

// Runs at the end of every frame, also of frames a caller steps on the world itself (the
// desktop game): the frame's reports, its record and the hash of both.
void SimRunner::AtFrameEnd() {
  const std::int64_t frame = _world->Clock().FrameCount();
  CollectReports(frame);
  // Record has to come before AddFrame, or the hash would take in the previous frame's state.
  _tracker.Record(*_world, _record);
  _hash.AddFrame(_record);
}

SimSummary SimRunner::Run() {
  if (Boot()) {
    // A replay of 500 steps lasts 500 frames whatever the options say. Without one, 2 seconds at
    // 1/60 s make 120 frames.
    const std::int64_t budget =
        _replay ? static_cast<std::int64_t>(_replay->steps.size()) : _options.FrameBudget();
    while (_framesRun < budget) StepFrame();
  }
  return Summary();
}

void SimRunner::CollectReports(std::int64_t frame) {
  const auto& reports = engine::analytics::AnalyticsSdk::Reports();
  // Goes on where the last call stopped, so calling it again books nothing twice: with 3 reports
  // seen and 5 in the list, it takes indices 3 and 4.
  for (; _reportsSeen < reports.size(); ++_reportsSeen) {
    const engine::analytics::AnalyticsReport& report = reports[_reportsSeen];
    // Every kind other than LevelStart is booked as a completion, so a new kind of report needs
    // its own branch.
    if (report.kind == engine::analytics::AnalyticsReport::Kind::LevelStart) {
      _levelsStarted.push_back({frame, report.levelIndex});
      _hash.AddLevelStart(frame, report.levelIndex);
    } else {
      _levelsCompleted.push_back({frame, report.levelIndex, report.isWon});
      _hash.AddLevelCompletion(frame, report.levelIndex, report.isWon);
    }
  }
}

void SimRunner::WriteTraceLine() {
  // dump() without an indent writes no line breaks, which keeps each record on one line.
  _trace << _record.ToJson().dump() << '\n';
  _trace.flush();  // so a designer can follow a run as it goes
}

SimSummary SimRunner::Summary() const {
  SimSummary summary;
  summary.contentDirectory = _contentDirectory;
  summary.dataDirectory = _dataDirectory;
  summary.seed = _options.seed;
  summary.fixedStep = _options.FixedStepAsGiven();
  summary.framesRun = _framesRun;
  summary.stateHash = _hash.Text();
  summary.levelsStarted = _levelsStarted;
  summary.levelsCompleted = _levelsCompleted;
  // Without a data folder the store would answer for a folder that is not this run's.
  if (!_dataDirectory.empty()) {
    // What the file really holds: a save that failed does not count.
    summary.storedLevelIndex = engine::settings::SettingsStore::Shared()->StoredInt(kLevelKey);
  }
  // The load error comes ahead of the captured log lines, and it alone is enough to make Clean()
  // false.
  if (!_loadError.empty()) summary.errors.push_back(_loadError);
  for (const std::string& line : _log.Errors()) summary.errors.push_back(line);
  summary.warnings = _log.Warnings();
  if (_record.frame > 0) summary.snakes = _record.SnakesJson();  // also for frames a caller stepped itself
  return summary;
}

}  // namespace app::sim
