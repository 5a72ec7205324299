// Every level the game ships is won by a scripted run kept beside this test
// (inputs/<level>.json): the level is booted through the headless runner as the first level
// of the bundled content, played frame by frame until it ends, and must end in a win with a
// clean log. Running straight on without steering wins only the levels named as forgiving it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/sim/ContentFingerprint.h"
#include "app/sim/InputRecorder.h"
#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/FontAtlas.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/presentation/GamePresentation.h"
#include "game/snake/control/SnakeController.h"

namespace {

namespace fs = std::filesystem;

struct LevelRun {
  const char* level;       // the level's asset path
  const char* inputFile;   // its winning timeline, under inputs/
  bool debugLevel = false;  // played as the debug level, with the debug switch on
};

// Every base, loop and debug level of Configs/GameConfig, with the input that wins it.
const LevelRun kLevelRuns[] = {
    {"Levels/Level1", "Level1.json"}, {"Levels/Level2", "Level2.json"}, {"Levels/Level3", "Level3.json"},
    {"Levels/Level4", "Level4.json"}, {"Levels/Level5", "Level5.json"}, {"Levels/Level6", "Level6.json"},
    {"Levels/Level7", "Level7.json"}, {"Levels/Level8", "Level8.json"}, {"Levels/Level9", "Level9.json"},
    {"Levels/Level10", "Level10.json"}, {"Levels/Level11", "Level11.json"},
    {"Levels/Level12", "Level12.json"}, {"Levels/Level13", "Level13.json"},
    {"Levels/Level14", "Level14.json"}, {"Levels/Level15", "Level15.json"},
    {"Levels/Level16", "Level16.json"},
    {"Levels/Level17", "Level17.json"}, {"Levels/Level18", "Level18.json"},
    {"Levels/Level19", "Level19.json"},
    {"Levels/Level20", "Level20.json"},
    {"Levels/Loop1", "Loop1.json"},   {"Levels/Loop2", "Loop2.json"},   {"Levels/Loop3", "Loop3.json"},
    {"Levels/Loop4", "Loop4.json"},   {"Levels/Loop5", "Loop5.json"},   {"Levels/Loop6", "Loop6.json"},
    {"Levels/Loop7", "Loop7.json"},   {"Levels/Loop8", "Loop8.json"},
    {"Levels/Debug", "Debug.json", true},
};

// The levels that forgive a player who only holds on, by design: the first ones teach running
// and steering without a way to lose. On every other level, running straight on loses.
const std::set<std::string> kWonByHoldingOn = {"Levels/Level1", "Levels/Level2", "Levels/Debug"};

bool WonByHoldingOn(const LevelRun& run) { return kWonByHoldingOn.count(run.level) > 0; }

// Ten levels of a couple of thousand frames each are far below this.
constexpr int kFrameBudget = 3600;

nlohmann::json ReadConfig(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, true, true);
}

// The bundled content with one level made the first (and only) base level, or the debug
// level with the debug switch on.
class ContentWithFirstLevel {
 public:
  explicit ContentWithFirstLevel(const LevelRun& run, const std::string& tag = "")
      : _folder(fs::temp_directory_path() /
                ("coil-levels-" + std::to_string(::getpid()) + "-" + Slug(run.level) + tag)) {
    fs::remove_all(_folder);
    fs::copy(app::sim::SimRunner::BundledContentDirectory(), _folder, fs::copy_options::recursive);
    const fs::path configFile = _folder / "Configs/GameConfig.json";
    nlohmann::json config = ReadConfig(configFile);
    if (run.debugLevel) {
      config["DebugLevel"] = run.level;
    } else {
      config["BaseLevels"] = {run.level};
    }
    config["isDebugMode"] = run.debugLevel;
    std::ofstream(configFile) << config.dump(2);
  }
  ~ContentWithFirstLevel() { fs::remove_all(_folder); }
  ContentWithFirstLevel(const ContentWithFirstLevel&) = delete;
  ContentWithFirstLevel& operator=(const ContentWithFirstLevel&) = delete;
  const fs::path& Folder() const { return _folder; }

 private:
  static std::string Slug(std::string text) {
    std::replace(text.begin(), text.end(), '/', '-');
    return text;
  }
  fs::path _folder;
};

// Runs the game's presentation where the desktop runs it: at the render stage of each frame.
class PresentationStage : public engine::core::WorldSystem {
 public:
  explicit PresentationStage(engine::core::World&) {}
  std::uint32_t Stages() const override { return engine::core::StageBit(engine::core::FrameStage::Render); }
  void RunStage(engine::core::FrameStage) override {
    if (run) run();
  }
  std::function<void()> run;
};

class BundledLevelTest : public ::testing::TestWithParam<LevelRun> {
 protected:
  static std::string RunSlug() {
    std::string name = fs::path(GetParam().level).filename().string();
    return name;
  }

  struct Extras {
    fs::path traceFile;         // written when not empty
    bool withPresentation = false;
    std::map<game::presentation::GamePresentation::Moment, int> bursts;  // out: by moment
    const ContentWithFirstLevel* content = nullptr;  // a content folder of the caller's
    app::sim::InputRecorder* recorder = nullptr;      // captures every frame's input and step
    std::function<void(const engine::core::World&)> afterFrame;  // looks at the world after each frame
  };

  // Boots the level with the given input (its timeline file when none) and plays it until it
  // ends, and a few frames more: nothing after the end may report a second result or an error.
  nlohmann::json PlayToTheEnd(std::shared_ptr<engine::input::ScriptedInputSource> input = nullptr) {
    Extras none;
    return PlayToTheEnd(std::move(input), none);
  }
  nlohmann::json PlayToTheEnd(std::shared_ptr<engine::input::ScriptedInputSource> input, Extras& extras) {
    const LevelRun& run = GetParam();
    std::optional<ContentWithFirstLevel> ownContent;
    if (extras.content == nullptr) ownContent.emplace(run);
    const ContentWithFirstLevel& content = extras.content != nullptr ? *extras.content : *ownContent;
    const engine::settings::TemporaryDataDirectory data;
    app::sim::SimOptions options;
    options.contentDirectory = content.Folder();
    options.dataDirectory = data.Path();
    options.inputFile = fs::path(COIL_TEST_SOURCE_DIR) / "inputs" / run.inputFile;
    options.traceFile = extras.traceFile;
    app::sim::SimRunner runner(options);
    if (input) runner.SetInput(std::move(input));
    if (!runner.Boot()) {
      ADD_FAILURE() << runner.LoadError();
      return {};
    }
    std::unique_ptr<game::presentation::GamePresentation> presentation;
    if (extras.withPresentation) {
      std::string error;
      auto font = engine::render::FontAtlas::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64.0f,
                                                  U"\u2194\u25C9", error);
      EXPECT_NE(font, nullptr) << error;
      presentation = std::make_unique<game::presentation::GamePresentation>(content.Folder(), font);
      engine::core::World& world = runner.World();
      world.System<PresentationStage>().run = [&world, &presentation] {
        presentation->Update(world, world.DeltaTime());
      };
    }
    const auto finish = [&] {
      if (presentation) {
        using Moment = game::presentation::GamePresentation::Moment;
        for (Moment m : {Moment::FoodEaten, Moment::GatePassed, Moment::BodyCut, Moment::Death, Moment::Finish})
          extras.bursts[m] = presentation->BurstCount(m);
        runner.World().System<PresentationStage>().run = nullptr;
      }
    };
    const auto step = [&] {
      runner.StepFrame();
      if (extras.recorder != nullptr) extras.recorder->Capture(runner.World());
      if (extras.afterFrame) extras.afterFrame(runner.World());
    };
    for (int frame = 0; frame < kFrameBudget && runner.Summary().levelsCompleted.empty(); ++frame) step();
    for (int frame = 0; frame < 30; ++frame) step();
    finish();
    return runner.Summary().ToJson();
  }

  static nlohmann::json Replay(const ContentWithFirstLevel& content, const fs::path& recording) {
    const engine::settings::TemporaryDataDirectory data;
    app::sim::SimOptions options;
    options.contentDirectory = content.Folder();
    options.dataDirectory = data.Path();
    options.replayFile = recording;
    return app::sim::SimRunner(options).Run().ToJson();
  }
};

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Bursts, labels, shake and the drawn camera only listen and read: the run is the same, line
// for line, with them as without them.
TEST_P(BundledLevelTest, ThePresentationChangesNothingInTheRun) {
  const fs::path base = fs::temp_directory_path() / ("coil-presentation-" + std::to_string(::getpid()) + "-" + RunSlug());
  Extras plain;
  plain.traceFile = base.string() + "-plain.jsonl";
  Extras presented;
  presented.traceFile = base.string() + "-presented.jsonl";
  presented.withPresentation = true;
  nlohmann::json withoutIt = PlayToTheEnd(nullptr, plain);
  nlohmann::json withIt = PlayToTheEnd(nullptr, presented);
  // Each run has a temporary data folder of its own.
  withoutIt.erase("dataDirectory");
  withIt.erase("dataDirectory");
  EXPECT_EQ(withoutIt.dump(2), withIt.dump(2));
  const std::vector<std::string> a = ReadLines(plain.traceFile), b = ReadLines(presented.traceFile);
  ASSERT_GT(a.size(), 100u) << "the trace is written";
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "trace line " << i + 1;
  using Moment = game::presentation::GamePresentation::Moment;
  EXPECT_EQ(presented.bursts[Moment::Finish], 1) << "confetti once, at the win";
  EXPECT_EQ(presented.bursts[Moment::Death], 0);
  EXPECT_GT(presented.bursts[Moment::FoodEaten], 0);
  fs::remove(plain.traceFile);
  fs::remove(presented.traceFile);
}

// The player's body: the objects under its snake (head, sensors and the body parts, in play
// or waiting in the pool), and its most nodes so far.
struct PlayerBodyWatch {
  int frames = 0;
  int objectsAfterFirstFrame = -1;
  int mostObjects = 0;
  int mostNodes = 0;

  void operator()(const engine::core::World& world) {
    ++frames;
    std::vector<game::snake::control::SnakeController*> snakes;
    world.FindComponents(snakes);
    for (const game::snake::control::SnakeController* snake : snakes) {
      if (snake->Type() != common::SnakeType::Player || snake->Model() == nullptr) continue;
      const int objects = snake->Object().ChildCount();
      if (frames == 1) objectsAfterFirstFrame = objects;
      mostObjects = std::max(mostObjects, objects);
      mostNodes = std::max(mostNodes, static_cast<int>(snake->Model()->Nodes().size()));
    }
  }
};

TEST_P(BundledLevelTest, TheScriptedRunWinsTheLevelWithACleanLog) {
  const LevelRun& run = GetParam();
  Extras watched;
  PlayerBodyWatch body;
  watched.afterFrame = [&body](const engine::core::World& world) { body(world); };
  const nlohmann::json summary = PlayToTheEnd(nullptr, watched);
  // The level's first frame makes the body room for all its food and gates can add: growing
  // in play takes waiting parts and makes no objects.
  EXPECT_GT(body.objectsAfterFirstFrame, 0) << "the level is built in its first frame";
  EXPECT_EQ(body.mostObjects, body.objectsAfterFirstFrame) << run.level << ": body parts made in play";
  EXPECT_LT(body.mostNodes, body.objectsAfterFirstFrame);
  ASSERT_EQ(summary["levelsStarted"].size(), 1u) << summary.dump(2);
  ASSERT_EQ(summary["levelsCompleted"].size(), 1u) << run.level << " did not end within " << kFrameBudget
                                                   << " frames:\n" << summary.dump(2);
  EXPECT_TRUE(summary["levelsCompleted"][0]["won"].get<bool>()) << run.level << " was lost:\n" << summary.dump(2);
  EXPECT_EQ(summary["levelsCompleted"][0]["levelIndex"].get<int>(), 0);
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump(2);
}

TEST_P(BundledLevelTest, RunningStraightOnWinsOnlyTheForgivingLevels) {
  const LevelRun& run = GetParam();
  auto holdOn = std::make_shared<engine::input::ScriptedInputSource>();
  holdOn->Press(2, {540.0f, 1500.0f});
  Extras presented;
  presented.withPresentation = true;
  const nlohmann::json summary = PlayToTheEnd(holdOn, presented);
  ASSERT_EQ(summary["levelsCompleted"].size(), 1u) << summary.dump(2);
  const bool forgiving = WonByHoldingOn(run);
  EXPECT_EQ(summary["levelsCompleted"][0]["won"].get<bool>(), forgiving) << run.level;
  // The presentation plays the end the game gives: confetti for a win, the burst of a death
  // for a loss, once.
  using Moment = game::presentation::GamePresentation::Moment;
  EXPECT_EQ(presented.bursts[Moment::Finish], forgiving ? 1 : 0);
  EXPECT_EQ(presented.bursts[Moment::Death], forgiving ? 0 : 1);
  EXPECT_TRUE(summary["errors"].empty()) << summary["errors"].dump(2);
}

// The state hash covers every frame's snakes and every level event: the winning run played
// twice hashes the same, and a recording of it replayed (its input and steps, frame for frame)
// hashes the same again and wins the same way.
TEST_P(BundledLevelTest, TheRunHashesTheSameTwiceAndWhenRecordedAndReplayed) {
  const ContentWithFirstLevel content(GetParam());
  app::sim::InputRecorder recorder;
  Extras recorded;
  recorded.content = &content;
  recorded.recorder = &recorder;
  const nlohmann::json first = PlayToTheEnd(nullptr, recorded);
  Extras again;
  again.content = &content;
  const nlohmann::json second = PlayToTheEnd(nullptr, again);
  ASSERT_EQ(first["stateHash"].get<std::string>().size(), 16u);
  EXPECT_EQ(first["stateHash"], second["stateHash"]);

  const fs::path file = content.Folder().parent_path() / (content.Folder().filename().string() + ".recording.json");
  std::string problem;
  ASSERT_TRUE(recorder.Finish(0, app::sim::ContentFingerprint::Of(content.Folder())).Save(file, problem)) << problem;
  const nlohmann::json replayed = Replay(content, file);
  fs::remove(file);
  EXPECT_EQ(replayed["errors"], nlohmann::json::array());
  EXPECT_EQ(replayed["framesRun"], first["framesRun"]);
  EXPECT_EQ(replayed["levelsCompleted"], first["levelsCompleted"]);
  EXPECT_EQ(replayed["stateHash"], first["stateHash"]);
}

// A run on content with one number changed is another run: its hash differs, the content's
// fingerprint differs, and a recording made on the original is refused with both named.
TEST(StateHashTest, AChangedContentFileChangesTheHashAndARecordingOfTheOldContentIsRefused) {
  const LevelRun& run = kLevelRuns[0];
  const ContentWithFirstLevel original(run, "-original");
  const ContentWithFirstLevel changed(run, "-changed");
  const fs::path configFile = changed.Folder() / "Configs/GameConfig.json";
  std::string text;
  {
    std::ifstream in(configFile);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string speed = "\"_forwardSpeed\": 8.0";
  ASSERT_NE(text.find(speed), std::string::npos);
  text.replace(text.find(speed), speed.size(), "\"_forwardSpeed\": 8.5");
  std::ofstream(configFile) << text;
  EXPECT_NE(app::sim::ContentFingerprint::Of(original.Folder()), app::sim::ContentFingerprint::Of(changed.Folder()));

  const auto play = [&](const ContentWithFirstLevel& content, app::sim::InputRecorder* recorder) {
    const engine::settings::TemporaryDataDirectory data;
    app::sim::SimOptions options;
    options.contentDirectory = content.Folder();
    options.dataDirectory = data.Path();
    options.inputFile = fs::path(COIL_TEST_SOURCE_DIR) / "inputs" / run.inputFile;
    options.frames = 300;
    app::sim::SimRunner runner(options);
    EXPECT_TRUE(runner.Boot()) << runner.LoadError();
    for (int i = 0; i < 300; ++i) {
      runner.StepFrame();
      if (recorder != nullptr) recorder->Capture(runner.World());
    }
    return runner.Summary().stateHash;
  };
  app::sim::InputRecorder recorder;
  EXPECT_NE(play(original, &recorder), play(changed, nullptr));

  const fs::path file = changed.Folder().parent_path() / (changed.Folder().filename().string() + ".recording.json");
  std::string problem;
  ASSERT_TRUE(recorder.Finish(0, app::sim::ContentFingerprint::Of(original.Folder())).Save(file, problem)) << problem;
  const engine::settings::TemporaryDataDirectory data;
  app::sim::SimOptions options;
  options.contentDirectory = changed.Folder();
  options.dataDirectory = data.Path();
  options.replayFile = file;
  app::sim::SimRunner runner(options);
  const app::sim::SimSummary summary = runner.Run();
  fs::remove(file);
  EXPECT_EQ(summary.framesRun, 0);
  ASSERT_FALSE(runner.LoadError().empty());
  EXPECT_NE(runner.LoadError().find("recorded on content of fingerprint " +
                                    app::sim::ContentFingerprint::Of(original.Folder())),
            std::string::npos)
      << runner.LoadError();
  EXPECT_NE(runner.LoadError().find(app::sim::ContentFingerprint::Of(changed.Folder())), std::string::npos);
}

std::string RunName(const ::testing::TestParamInfo<LevelRun>& info) {
  std::string name = fs::path(info.param.level).filename().string();
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
             name.end());
  return name;
}

INSTANTIATE_TEST_SUITE_P(Levels, BundledLevelTest, ::testing::ValuesIn(kLevelRuns), RunName);

// A level added to the game's lists without a winning run here would go unproven.
TEST(BundledLevelListTest, EveryConfiguredLevelHasAWinningRunAndNoOther) {
  const nlohmann::json config = ReadConfig(app::sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  std::set<std::string> configured;
  for (const auto& level : config["BaseLevels"]) configured.insert(level.get<std::string>());
  for (const auto& level : config["LoopLevels"]) configured.insert(level.get<std::string>());

  std::set<std::string> proven;
  std::vector<std::string> debugLevels;
  for (const LevelRun& run : kLevelRuns) {
    if (run.debugLevel) {
      debugLevels.push_back(run.level);
    } else {
      proven.insert(run.level);
    }
    EXPECT_TRUE(fs::exists(fs::path(COIL_TEST_SOURCE_DIR) / "inputs" / run.inputFile)) << run.inputFile;
  }
  EXPECT_EQ(configured, proven);
  EXPECT_EQ(debugLevels, std::vector<std::string>{config["DebugLevel"].get<std::string>()});
  EXPECT_FALSE(config["isDebugMode"].get<bool>()) << "the shipped game plays its level lists";
  // A forgiving level that is no longer played would leave its name here unchecked.
  for (const std::string& level : kWonByHoldingOn)
    EXPECT_TRUE(proven.count(level) > 0 || level == config["DebugLevel"].get<std::string>()) << level;
}

}  // namespace
