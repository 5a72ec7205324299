// Plays the proving-ground level (Levels/TestElements) through the headless runner, as the
// game would, with scripted input, and checks what each level element does to the snake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/sim/SimRunner.h"
#include "engine/animation/AnimationController.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "game/infrastructure/GameSceneReferences.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/TriggersSequence.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeView.h"

namespace {

namespace fs = std::filesystem;
using common::Vec2;
using common::Vec3;
using game::snake::control::SnakeController;

constexpr Vec2 kHoldPoint{540, 1500};
// 3.5 units sideways at a road width of 8 on a 1080-pixel screen.
constexpr float kLanePixels = 3.5f / 8.0f * 1080.0f;

// The bundled content with the proving ground as the first level to play.
class ProvingGround {
 public:
  ProvingGround() : _folder(fs::temp_directory_path() / ("coil-proving-" + std::to_string(::getpid()))) {
    fs::remove_all(_folder);
    fs::copy(app::sim::SimRunner::BundledContentDirectory(), _folder, fs::copy_options::recursive);
    const fs::path configFile = _folder / "Configs/GameConfig.json";
    std::ifstream in(configFile);
    nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
    config["BaseLevels"] = {"Levels/TestElements", "Levels/Level1"};
    config["isDebugMode"] = false;
    std::ofstream(configFile) << config.dump(2);
  }
  ~ProvingGround() { fs::remove_all(_folder); }
  const fs::path& Folder() const { return _folder; }

 private:
  fs::path _folder;
};

struct ProvingGroundTest : ::testing::Test {
  static inline std::unique_ptr<ProvingGround> ground;
  static void SetUpTestSuite() { ground = std::make_unique<ProvingGround>(); }
  static void TearDownTestSuite() { ground.reset(); }

  engine::settings::TemporaryDataDirectory data;
  std::shared_ptr<engine::input::ScriptedInputSource> input = std::make_shared<engine::input::ScriptedInputSource>();
  std::unique_ptr<app::sim::SimRunner> runner;

  void Boot(const fs::path& traceFile = {}) {
    app::sim::SimOptions options;
    options.contentDirectory = ground->Folder();
    options.dataDirectory = data.Path();
    options.frames = 3000;
    options.traceFile = traceFile;
    runner = std::make_unique<app::sim::SimRunner>(options);
    runner->SetInput(input);
    ASSERT_TRUE(runner->Boot()) << runner->LoadError();
  }

  engine::core::World& World() const { return runner->World(); }
  SnakeController* Snake() const { return World().FindComponent<SnakeController>(); }
  float HeadZ() const { return Snake()->GetTransform().Position().z; }
  int Nodes() const { return static_cast<int>(Snake()->Model()->Nodes().size()); }

  // Steps until the condition holds; false when it did not within the frames given.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      runner->StepFrame();
      if (condition()) return true;
    }
    return false;
  }
  bool RunToZ(float z) {
    return RunUntil([&] { return Snake() != nullptr && HeadZ() >= z; });
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) runner->StepFrame();
  }
  const nlohmann::json& Completed() const {
    static nlohmann::json completed;
    completed = runner->Summary().ToJson()["levelsCompleted"];
    return completed;
  }
};

TEST_F(ProvingGroundTest, FoodGrowsTheBodyByItsLengthOverTheSpacingAndStartsABulge) {
  input->Press(2, kHoldPoint);
  Boot();
  ASSERT_TRUE(RunToZ(8.0f));
  const int before = Nodes();
  ASSERT_TRUE(RunUntil([&] { return Nodes() > before; }, 120));
  EXPECT_EQ(Nodes(), before + 2);  // length 1.0 over a spacing of 0.5
  EXPECT_FALSE(World().FindObject("Food1")->ActiveSelf());
  RunFrames(5);
  bool bulging = false;
  for (const auto& node : Snake()->Model()->Nodes()) bulging = bulging || node.EffectNodeScale > 1.01f;
  EXPECT_TRUE(bulging);
  ASSERT_TRUE(RunToZ(16.0f));
  EXPECT_EQ(Nodes(), before + 4);
}

TEST_F(ProvingGroundTest, EveryGateAppliesOnceAndSwitchesItsColliderOff) {
  input->Press(2, kHoldPoint);
  Boot();
  ASSERT_TRUE(RunToZ(33.0f));
  const int nodes = Nodes();
  EXPECT_FLOAT_EQ(Snake()->Model()->NodeScaleMultiplier(), 1.0f);
  ASSERT_TRUE(RunToZ(36.0f));  // wider
  EXPECT_NEAR(Snake()->Model()->NodeScaleMultiplier(), 1.3f, 1e-4f);
  auto* wider = World().FindObject("GateWider")->GetComponent<game::level::TriggersSequence>();
  ASSERT_NE(wider, nullptr);
  EXPECT_FALSE(World().FindObject("GateWider")->GetComponent<engine::physics::Collider>()->Enabled());
  ASSERT_TRUE(RunToZ(42.0f));  // longer: ten nodes, at the tail
  RunFrames(10);
  EXPECT_EQ(Nodes(), nodes + 10);
  ASSERT_TRUE(RunToZ(50.0f));  // bigger head
  EXPECT_NEAR(Snake()->View()->Head()->GetTransform().LossyScale().x, 1.5f, 1e-3f);
  ASSERT_TRUE(RunToZ(54.0f));  // shorter
  RunFrames(10);
  EXPECT_EQ(Nodes(), nodes + 5);
  ASSERT_TRUE(RunToZ(60.0f));  // narrower
  EXPECT_NEAR(Snake()->Model()->NodeScaleMultiplier(), 1.0f, 1e-4f);
}

TEST_F(ProvingGroundTest, AnObstacleCutsTheBodyAtTheFirstNodeNotAheadOfItAndLeavesTheTailBehind) {
  input->Press(2, kHoldPoint);
  Boot();
  ASSERT_TRUE(RunToZ(26.0f));
  const auto& nodes = Snake()->Model()->Nodes();
  const int before = static_cast<int>(nodes.size());
  // Swing the wall into the body, between nodes 3 and 4 counted from the head.
  const float cutZ = (nodes[3].Position.z + nodes[4].Position.z) * 0.5f;
  World().FindObject("Wall")->GetTransform().SetPosition({0.0f, 0.0f, cutZ});
  RunFrames(1);
  EXPECT_EQ(Nodes(), 4);
  EXPECT_LT(Nodes(), before);
  engine::core::SceneObject* tail = World().FindObject("SlicedPart");
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->Parent(), Snake()->Object().Parent());
  EXPECT_TRUE(runner->Summary().ToJson()["errors"].empty());
}

// The headless runner never looks at the body: its frames build no mesh, through food, gates
// and a cut. A reader then gets it built once, from the body as the last frame left it.
TEST_F(ProvingGroundTest, HeadlessFramesBuildNoBodyMeshUntilSomethingReadsIt) {
  input->Press(2, kHoldPoint);
  Boot();
  ASSERT_TRUE(RunToZ(26.0f));
  const auto& nodes = Snake()->Model()->Nodes();
  World().FindObject("Wall")->GetTransform().SetPosition({0.0f, 0.0f, (nodes[3].Position.z + nodes[4].Position.z) * 0.5f});
  RunFrames(3);
  ASSERT_NE(World().FindObject("SlicedPart"), nullptr);
  const game::snake::view::SnakeView& view = *Snake()->View();
  EXPECT_EQ(view.BodyMeshBuilds(), 0u);
  EXPECT_GT(view.BodyMesh()->VertexCount(), 0);
  EXPECT_EQ(view.BodyMeshBuilds(), 1u);
  RunFrames(2);
  EXPECT_EQ(view.BodyMeshBuilds(), 1u);
  EXPECT_TRUE(view.BodyMesh()->IsStale()) << "the body moved on since it was read";
}

TEST_F(ProvingGroundTest, ACutOfTheWholeBodyKillsTheSnakeAndItsLastFrameIsHarmless) {
  input->Press(2, kHoldPoint);
  Boot();
  ASSERT_TRUE(RunToZ(26.0f));
  const float headZ = HeadZ();
  World().FindObject("Wall")->GetTransform().SetPosition({0.0f, 0.0f, headZ + 0.2f});
  RunFrames(2);
  EXPECT_EQ(Snake(), nullptr);  // the controller removed itself
  ASSERT_EQ(Completed().size(), 1u);
  EXPECT_FALSE(Completed()[0]["won"].get<bool>());
  EXPECT_TRUE(runner->Summary().ToJson()["errors"].empty());
}

// A gate that kills takes effect in the physics step; the snake's own step of that frame
// still runs, so the frame's trace line shows the body that step left: one node and no length
// (a snake whose death frame skipped its step would still show its old length).
TEST_F(ProvingGroundTest, AGateThatLeavesOneNodeKillsAndTheDeathFrameShowsTheStateAfterItsStep) {
  input->Press(2, kHoldPoint);
  const fs::path trace = data.Path() / "trace.jsonl";
  Boot(trace);
  ASSERT_TRUE(RunToZ(48.0f));
  auto* gate = World().FindObject("GateShorter")->GetComponent<game::level::BodyScaleTrigger>();
  ASSERT_NE(gate, nullptr);
  gate->_scale.Length = -(Nodes() - 1);
  ASSERT_TRUE(RunUntil([&] { return !Completed().empty(); }, 300));
  const int deathFrame = Completed()[0]["frame"].get<int>();
  EXPECT_FALSE(Completed()[0]["won"].get<bool>());

  std::ifstream in(trace);
  nlohmann::json deathLine;
  for (std::string line; std::getline(in, line);)
    if (nlohmann::json parsed = nlohmann::json::parse(line); parsed["frame"] == deathFrame) deathLine = parsed;
  ASSERT_EQ(deathLine["snakes"].size(), 1u) << deathLine.dump();
  const nlohmann::json& snake = deathLine["snakes"][0];
  EXPECT_EQ(snake["nodeCount"], 1);
  EXPECT_EQ(snake["length"], 0.0);
  EXPECT_EQ(snake["alive"], false);
  EXPECT_EQ(snake["lastDeathTrigger"], "Length");
  EXPECT_EQ(runner->Summary().ToJson()["snakes"], deathLine["snakes"]);  // and nothing changes after
}

TEST_F(ProvingGroundTest, ARotationRideCarriesTheHeadAroundTheElementAndHandsBackToTheRoad) {
  input->Press(2, kHoldPoint);
  Boot();
  float highest = 0.0f;
  float leftmost = 0.0f;
  ASSERT_TRUE(RunUntil([&] {
    const Vec3 head = Snake()->GetTransform().Position();
    if (head.z > 64.0f && head.z < 76.0f) {
      highest = std::max(highest, head.y);
      leftmost = std::min(leftmost, head.x);
    }
    return head.z >= 78.0f;
  }));
  EXPECT_GT(highest, 2.5f);    // over the bar
  EXPECT_LT(leftmost, -1.0f);  // and round its side
  EXPECT_EQ(Snake()->Movement()->MovementModifier(), nullptr);
  RunFrames(30);
  EXPECT_NEAR(Snake()->GetTransform().Position().y, 0.5f, 0.1f);  // back on the road
}

TEST_F(ProvingGroundTest, TheFinishWinsAndTheStoredIndexAdvances) {
  input->Press(2, kHoldPoint);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return !Completed().empty(); }, 2500));
  ASSERT_EQ(Completed().size(), 1u);
  EXPECT_TRUE(Completed()[0]["won"].get<bool>());
  EXPECT_EQ(Completed()[0]["levelIndex"].get<int>(), 0);
  EXPECT_EQ(runner->Summary().ToJson()["storedLevelIndex"].get<int>(), 1);
}

TEST_F(ProvingGroundTest, RunningOffTheLedgeIntoTheDeathVolumeLosesWithOneReport) {
  input->Press(2, kHoldPoint).Drag(3, {kHoldPoint.x - kLanePixels, kHoldPoint.y}, 20);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return !Completed().empty(); }, 1500));
  RunFrames(120);
  ASSERT_EQ(Completed().size(), 1u);
  EXPECT_FALSE(Completed()[0]["won"].get<bool>());
  EXPECT_LT(Snake()->GetTransform().Position().y, -5.0f);  // it fell
  const nlohmann::json stored = runner->Summary().ToJson()["storedLevelIndex"];
  EXPECT_TRUE(stored.is_null() || stored.get<int>() == 0);  // a loss never advances
}

TEST_F(ProvingGroundTest, ADeathByWidthPlaysTheFailTriggerAndLoses) {
  input->Press(2, kHoldPoint).Drag(3, {kHoldPoint.x + kLanePixels, kHoldPoint.y}, 20);
  Boot();
  RunFrames(1);  // the level arrives with the analytics notification on the first frame
  engine::core::SceneObject* snake = World().FindObject("PlayerSnake");
  ASSERT_NE(snake, nullptr);
  auto* animator = snake->FindChild("Head")->GetComponent<engine::animation::AnimationController>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !Completed().empty(); }, 1500));
  EXPECT_FALSE(Completed()[0]["won"].get<bool>());
  RunFrames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Fail");
  EXPECT_EQ(Snake(), nullptr);
}

TEST_F(ProvingGroundTest, TheCameraFollowsTheSnakeAndSwitchesToTheHighViewInsideTheVolume) {
  input->Press(2, kHoldPoint).PressKey(30, engine::input::Key::Digit2).PressKey(60, engine::input::Key::Digit1);
  Boot();
  RunFrames(2);
  auto* blender = game::infrastructure::GameSceneReferences::CameraBrain().Get();
  ASSERT_NE(blender, nullptr);
  auto* follow = World().FindObject("PlayerSnake")->FindChild("FollowCamera")->GetComponent<engine::cameras::VirtualCamera>();
  auto* top = World().FindObject("CameraRig")->FindChild("TopCamera")->GetComponent<engine::cameras::VirtualCamera>();
  EXPECT_EQ(blender->LiveCamera(), follow);
  RunFrames(30);  // frame 32: the "2" key went down at frame 30
  EXPECT_EQ(blender->LiveCamera(), top);
  EXPECT_FLOAT_EQ(blender->DefaultBlendDuration(), 1.2f);
  RunFrames(30);  // "1" at frame 60
  EXPECT_EQ(blender->LiveCamera(), follow);
  ASSERT_TRUE(RunToZ(40.0f));  // into the switch volume
  RunFrames(1);
  EXPECT_EQ(blender->LiveCamera(), top);
  ASSERT_TRUE(RunToZ(48.0f));  // and out of it
  EXPECT_EQ(blender->LiveCamera(), follow);
  // The main camera keeps the snake in front of it all along.
  const Vec3 toSnake = Snake()->GetTransform().Position() - blender->GetTransform().Position();
  EXPECT_GT(common::Dot(common::Normalize(toSnake), blender->GetTransform().Forward()), 0.8f);
}

}  // namespace
