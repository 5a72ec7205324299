/*
 * Checks a content folder by loading its files and then starting each level for one frame. Run
 * first calls LoadEveryFile, which creates `_store` and gathers load problems, then has LevelsOf
 * list the levels and BuildLevel start the ones that load. CheckItemsOnRoads looks in the started
 * world for food and gates with no ground below. They all report through Add into `_findings`, and
 * DropConsequences thins that list last, once every finding is in. Count and ExitCode tell the
 * result only after Run.
 */
#include "app/check/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "app/sim/GameContent.h"
#include "app/sim/SimRunner.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/assets/ContentChecker.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/ScreensConfig.h"
#include "game/level/LevelController.h"
#include "game/level/TriggersSequence.h"
#include "game/snake/control/Food.h"

namespace app::check {

namespace fs = std::filesystem;
using Severity = CheckFinding::Severity;

namespace {

constexpr const char* kTemplateFolders[] = {"Templates", "Levels", "Scenes"};
// How far below an item the road may lie, and how far above it the ray starts.
constexpr float kRoadSearchDepth = 60.0f;
constexpr float kRoadSearchLift = 3.0f;

std::string PlaceOf(const engine::core::SceneObject& object) {
  const common::Vec3 p = object.GetTransform().Position();
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

// Joins the names from just below `root` down to the object, so the root's own name is left out.
std::string PathOf(const engine::core::SceneObject& object, const engine::core::SceneObject& root) {
  std::string path = object.Name();
  for (const engine::core::SceneObject* parent = object.Parent(); parent != nullptr && parent != &root;
       parent = parent->Parent())
    path = parent->Name() + "/" + path;
  return path;
}

}  // namespace

ContentCheck::ContentCheck(fs::path contentDirectory) : _content(std::move(contentDirectory)) {}

int ContentCheck::Count(Severity severity) const {
  return static_cast<int>(std::count_if(_findings.begin(), _findings.end(),
                                        [&](const CheckFinding& f) { return f.severity == severity; }));
}

int ContentCheck::ExitCode() const {
  if (Count(Severity::Error) > 0) return 2;
  return Count(Severity::Warning) > 0 ? 1 : 0;
}

// Keeps the first of equal findings, since the checker and the log can report the same problem.
void ContentCheck::Add(CheckFinding finding) {
  if (std::find(_findings.begin(), _findings.end(), finding) == _findings.end()) _findings.push_back(std::move(finding));
}

void ContentCheck::Run() {
  std::error_code ec;
  if (!fs::is_directory(_content, ec)) {
    Add({Severity::Error, "", "", "there is no content folder " + _content.generic_string()});
    return;
  }
  LoadEveryFile();
  // What this captures is not read; level problems are taken from each runner's summary instead.
  engine::core::LogCapture quiet;
  std::vector<engine::assets::AssetError> ignored;
  const auto config = _store->TryLoad<game::infrastructure::GameConfig>("Configs/GameConfig", ignored);
  if (config == nullptr) {  // reported by LoadEveryFile
    DropConsequences();
    return;
  }
  for (const LevelToBuild& level : LevelsOf(*config)) {
    // A level that does not load is reported already; playing it would only say so again.
    if (_store->TryLoad<engine::assets::Template>(level.path, ignored) != nullptr) BuildLevel(level);
  }
  DropConsequences();
  // The copy exists only if a debug level was built; the early returns above come before that.
  if (!_debugCopy.empty()) fs::remove_all(_debugCopy, ec);
}

void ContentCheck::DropConsequences() {
  // A file that fails because a file it includes fails repeats that file's problem in full.
  const auto repeatsAnother = [&](const CheckFinding& finding) {
    return std::any_of(_findings.begin(), _findings.end(), [&](const CheckFinding& other) {
      if (&other == &finding || other.file.empty() || other.file == finding.file) return false;
      // Line() starts with the severity, which is cut off here: "error: Levels/A.json: /x: bad" is
      // searched for as "Levels/A.json: /x: bad" inside the other message.
      return finding.message.find(other.Line().substr(other.Line().find(": ") + 2)) != std::string::npos;
    });
  };
  // Findings are copied out instead of erased, so that each one is still compared with the full
  // list, dropped ones included.
  std::vector<CheckFinding> kept;
  for (const CheckFinding& finding : _findings)
    if (!repeatsAnother(finding)) kept.push_back(finding);
  // One missing asset named by many files is one problem: told once, with the count.
  std::vector<CheckFinding> merged;
  std::vector<int> more;
  for (const CheckFinding& finding : kept) {
    const auto same = std::find_if(merged.begin(), merged.end(), [&](const CheckFinding& m) {
      // A repeat in the same file as the kept finding is not folded into it, as it marks a second
      // place in that file. Pointers are not compared.
      return m.severity == finding.severity && m.message == finding.message && m.file != finding.file;
    });
    if (same == merged.end()) {
      merged.push_back(finding);
      more.push_back(0);
    } else {
      ++more[static_cast<std::size_t>(same - merged.begin())];
    }
  }
  // The count is added only now, because the merging above compares messages for equality.
  for (std::size_t i = 0; i < merged.size(); ++i)
    if (more[i] > 0) merged[i].message += " (and in " + std::to_string(more[i]) + " more files)";
  _findings = std::move(merged);
}

void ContentCheck::LoadEveryFile() {
  // Comes before the store, so that it also covers what is logged while the store is created.
  engine::core::LogCapture log;
  _store = sim::GameContent::CreateStore(_content);
  engine::assets::ContentChecker checker(*_store);
  try {
    engine::physics::PhysicsLayers::Load(_content / "Configs/PhysicsLayers.json", "Configs/PhysicsLayers.json");
  } catch (const std::exception& e) {
    // A failure here becomes a finding, and the remaining files are still checked.
    Add(CheckFinding::FromLogLine(Severity::Error, e.what()));
  }
  for (const char* folder : kTemplateFolders) _filesChecked += static_cast<int>(checker.CheckTemplates(folder).size());
  checker.CheckAsset<game::infrastructure::GameConfig>("Configs/GameConfig");
  checker.CheckAsset<game::infrastructure::ScreensConfig>("Configs/ScreensConfig");
  _filesChecked += 3;
  std::error_code ec;
  if (fs::is_directory(_content / "Materials", ec))
    for (const std::string& path : checker.ListFolder("Materials")) {
      checker.CheckAsset<engine::render::Material>(path);
      ++_filesChecked;
    }
  if (fs::is_directory(_content / "Animations", ec))
    for (const std::string& path : checker.ListFolder("Animations")) {
      checker.CheckAsset<engine::animation::AnimationControllerAsset>(path);
      ++_filesChecked;
    }
  for (const auto& error : checker.Errors()) Add(CheckFinding::From(Severity::Error, error));
  for (const auto& line : log.Errors()) Add(CheckFinding::FromLogLine(Severity::Error, line));
  for (const auto& warning : _store->Warnings()) Add(CheckFinding::From(Severity::Warning, warning));
}

std::vector<ContentCheck::LevelToBuild> ContentCheck::LevelsOf(const game::infrastructure::GameConfig& config) const {
  std::vector<LevelToBuild> levels;
  const int base = static_cast<int>(config.BaseLevels.size());
  for (int i = 0; i < base; ++i)
    if (const std::string& path = config.BaseLevels[static_cast<std::size_t>(i)].Path(); !path.empty())
      levels.push_back({path, i, false});
  const int loops = static_cast<int>(config.LoopLevels.size());
  for (int j = 0; j < loops; ++j) {
    const std::string& path = config.LoopLevels[static_cast<std::size_t>(j)].Path();
    if (path.empty()) continue;
    // Past the base levels, index i plays loop level i mod the loop count.
    int index = base;
    while (index % loops != j) ++index;
    // With 10 base levels and 4 loop levels, loop level 1 gets index 13: the search starts at 10,
    // and 13 is the first index whose remainder by 4 is 1.
    levels.push_back({path, index, false});
  }
  if (!config.DebugLevel.Path().empty()) levels.push_back({config.DebugLevel.Path(), 0, true});
  return levels;
}

// Makes the copy at the first successful call and returns the same path afterwards. An empty path
// means failure, which BuildLevel reports; `_debugCopy` is set only at the end, so a half-made
// copy is never taken for a finished one.
fs::path ContentCheck::DebugContentCopy() {
  if (!_debugCopy.empty()) return _debugCopy;
  std::error_code ec;
  // The process id keeps two checks running at once out of each other's folder; leftovers under
  // the same name are removed before copying.
  fs::path copy = fs::temp_directory_path(ec) / ("coil-check-" + std::to_string(::getpid()));
  fs::remove_all(copy, ec);
  fs::copy(_content, copy, fs::copy_options::recursive, ec);
  if (ec) return {};
  // The same content in debug mode: every start plays the debug level.
  engine::assets::AssetError error;
  auto config = engine::assets::JsonFile::Read(copy / "Configs/GameConfig.json", "Configs/GameConfig.json", error);
  if (!config || !config->is_object()) return {};
  (*config)["isDebugMode"] = true;
  // The temporary stream closes at the end of this statement, so the file is written out before a
  // runner reads it.
  std::ofstream(copy / "Configs/GameConfig.json") << config->dump(2);
  _debugCopy = copy;
  return _debugCopy;
}

void ContentCheck::BuildLevel(const LevelToBuild& level) {
  sim::SimOptions options;
  options.contentDirectory = level.debug ? DebugContentCopy() : _content;
  if (options.contentDirectory.empty()) {
    Add({Severity::Error, level.path + ".json", "", "the debug level cannot be built (no copy of the content)"});
    return;
  }
  options.startLevelIndex = level.index;
  options.frames = 1;
  sim::SimRunner runner(options);
  if (runner.Boot()) {
    runner.StepFrame();
    ++_levelsBuilt;
    CheckItemsOnRoads(runner.World(), level.path + ".json");
  }
  // Read whether or not the boot succeeded, so that errors from a failed boot are reported as
  // well.
  const sim::SimSummary summary = runner.Summary();
  for (const std::string& error : summary.errors) Add(CheckFinding::FromLogLine(Severity::Error, error));
  // Asked only of a booted runner, because after a failed boot no level is expected to start.
  if (runner.IsBooted() && summary.levelsStarted.empty())
    Add({Severity::Error, level.path + ".json", "", "the level does not start"});
}

// Needs the world of a runner that has booted. Without physics or a GameRoot it returns without
// adding a finding.
void ContentCheck::CheckItemsOnRoads(engine::core::World& world, const std::string& levelFile) {
  auto* physics = world.FindSystem<engine::physics::PhysicsWorld>();
  engine::core::SceneObject* gameRoot = world.FindObject("GameRoot");
  if (physics == nullptr || gameRoot == nullptr) return;
  engine::core::SceneObject* levelRoot = nullptr;
  for (engine::core::SceneObject* child : gameRoot->Children())
    if (child->GetComponent<game::level::LevelController>() != nullptr) levelRoot = child;
  if (levelRoot == nullptr) {
    Add({Severity::Warning, levelFile, "", "the level has no LevelController, so it has no finish and no death volume"});
    return;
  }
  const common::LayerMask ground = common::MaskOfLayer(physics->Layers().NameToLayer("Ground"));
  std::vector<engine::core::SceneObject*> items;
  std::vector<game::snake::control::Food*> food;
  std::vector<game::level::TriggersSequence*> gates;
  levelRoot->GetComponentsInChildren(food, true);
  levelRoot->GetComponentsInChildren(gates, true);
  for (auto* f : food) items.push_back(&f->Object());
  for (auto* g : gates) items.push_back(&g->Object());
  for (engine::core::SceneObject* item : items) {
    // Starting 3 above finds the road even for an item sunk slightly into it; a ray of 60 then
    // reaches 57 below the item.
    const common::Vec3 origin = item->GetTransform().Position() + common::Vec3{0, kRoadSearchLift, 0};
    // Triggers are ignored, so that a trigger volume on the ground layer does not pass for road.
    if (physics->CastRay(origin, {0, -1, 0}, kRoadSearchDepth, ground, engine::physics::TriggerRule::Ignore)) continue;
    std::string message = "\"";
    message.append(PathOf(*item, *levelRoot)).append("\" at ").append(PlaceOf(*item));
    Add({Severity::Warning, levelFile, "", message.append(" is off every road (no ground below it)")});
  }
}

}  // namespace app::check
