/*
 * Runs the camera tool in a real world and switches cameras by two routes: scripted key presses,
 * and a snake object moved into and out of a trigger volume. Both routes hand the tool a camera
 * number, and the tests read the result from the active flags of the camera objects, the tool's
 * current index and the blender's default duration. The fixture builds the cameras, the volume and
 * the snake first, since the tool made later by MakeTool refers to them. Time is counted in fixed
 * frames, so script frame numbers and durations give exact step counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/cameras/CreativeCameraTools.h"
#include "game/cameras/SwitchCameraTrigger.h"
#include "game/cameras/TestCameraController.h"
#include "game/infrastructure/GameSceneReferences.h"
#include "game/level/CollisionHandler.h"

namespace {

using common::Vec3;
using engine::core::LogLevel;
using engine::input::Key;
using game::cameras::CreativeCameraTools;
using game::cameras::SwitchCameraTrigger;
using game::cameras::VirtualCameraSettings;

// Compared with the captured error text, so it has to stay the same as the message the tool logs.
constexpr const char* kDisabledMessage = "Creative camera tools has been destroyed. Enable component or remove it.";

// A scene with a blender published through the scene references, three virtual cameras and a
// camera-switch volume at z = 10 that a snake root (layer Snake) can drive through.
struct CameraFixture : ::testing::Test {
  engine::core::World world;
  // Initialised from world, so it must stay declared after it: members are constructed in
  // declaration order.
  engine::core::SceneObject& scene = world.CreateObject("Scene");
  engine::cameras::CameraBlender* blender = nullptr;
  engine::cameras::VirtualCamera* cameras[3] = {};
  SwitchCameraTrigger* trigger = nullptr;
  engine::core::SceneObject* snake = nullptr;
  std::shared_ptr<engine::input::ScriptedInputSource> input = std::make_shared<engine::input::ScriptedInputSource>();

  void SetUp() override {
    // At 0.02 s a frame, 0.1 s is 5 frames and a 1.5 s blend is 75.
    world.Clock().UseFixedStep(0.02f);
    world.System<engine::input::InputSystem>().SetSource(input);
    auto& brainObject = world.CreateObject("MainCamera", &scene);
    blender = &brainObject.AddComponent<engine::cameras::CameraBlender>();
    auto& references = scene.AddComponent<game::infrastructure::GameSceneReferences>();
    // The blender is handed over before Init, so it is already there when Init publishes the
    // references.
    references.SetReferences(&scene, &scene, blender);
    references.Init();
    for (int i = 0; i < 3; ++i)
      cameras[i] = &world.CreateObject("Camera" + std::to_string(i), &scene).AddComponent<engine::cameras::VirtualCamera>();

    engine::core::World::CreationBatch batch(world);  // fields are set before the volume starts
    auto& volume = world.CreateObject("SwitchVolume", &scene);
    // Set apart from where the snake is created, so no enter is announced until a test moves the
    // snake here.
    volume.GetTransform().SetPosition({0, 0, 10});
    volume.AddComponent<engine::physics::BoxCollider>().SetTrigger(true);
    auto& relay = volume.AddComponent<game::level::CollisionHandler>();
    trigger = &volume.AddComponent<SwitchCameraTrigger>();
    trigger->_collisionHandler = &relay;
    // Enter and exit use different numbers, and neither is the usual start camera 0, so each
    // switch shows up as a change of index.
    trigger->OnEnterCameraIndex = 2;
    trigger->OnExitCameraIndex = 1;
    trigger->_layerMask = common::MaskOf(common::LayerType::Snake);

    // The batch opened above lasts to the end of SetUp, so the snake also has its layer and
    // collider before it starts.
    snake = &world.CreateObject("Snake", &scene);
    snake->SetLayer(static_cast<int>(common::LayerType::Snake));
    snake->AddComponent<engine::physics::BoxCollider>().SetTrigger(true);
  }

  // The batch closes as the function returns, so the tool starts with its fields filled in and a
  // caller can check the start camera without stepping a frame.
  CreativeCameraTools& MakeTool(bool enabled, int start = 0) {
    engine::core::World::CreationBatch batch(world);
    auto& tool = world.CreateObject("CameraTools", &scene).AddComponent<CreativeCameraTools>();
    tool.isEnabled = enabled;
    tool.startCameraIndex = start;
    tool._cameraTriggers = {trigger};
    const Key keys[] = {Key::Digit1, Key::Digit2, Key::Digit3};
    // Entry i ties number i to camera i, key i + 1 and a blend of 0.5 * (i + 1) seconds: 0.5, 1.0
    // and 1.5. The blends differ so that a test can tell from the duration which entry was used.
    for (int i = 0; i < 3; ++i) tool._camerasSettings.push_back({i, cameras[i], 0.5f * static_cast<float>(i + 1), keys[i]});
    return tool;
  }

  bool Live(int i) const { return cameras[i]->Object().ActiveSelf(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

TEST_F(CameraFixture, ADisabledToolLogsItsLineOnceAndRemovesItself) {
  engine::core::LogCapture capture;
  // The returned reference is dropped, because the component is gone after the next frame.
  MakeTool(false);
  Frames(1);
  EXPECT_EQ(capture.Count(LogLevel::Error, kDisabledMessage), 1);
  EXPECT_EQ(world.FindComponent<CreativeCameraTools>(), nullptr);
}

TEST_F(CameraFixture, OnlyTheStartCameraIsLiveAfterCreation) {
  CreativeCameraTools& tool = MakeTool(true, 1);
  EXPECT_FALSE(Live(0));
  EXPECT_TRUE(Live(1));
  EXPECT_FALSE(Live(2));
  EXPECT_EQ(tool.CurrentCamera(), cameras[1]);
}

TEST_F(CameraFixture, KeysSwitchWithTheBlendOfTheCameraSwitchedToAndTheSameNumberTwiceDoesNothing) {
  CreativeCameraTools& tool = MakeTool(true, 0);
  input->PressKey(2, Key::Digit3);
  input->PressKey(4, Key::Digit3);
  Frames(2);
  EXPECT_TRUE(Live(2));
  EXPECT_FALSE(Live(0));
  // 1.5 s belongs to camera 2, the one switched to; camera 0, the one left, has 0.5 s.
  EXPECT_FLOAT_EQ(blender->DefaultBlendDuration(), 1.5f);
  EXPECT_TRUE(blender->IsBlending());
  // 200 frames are 4 s, well past the 1.5 s blend.
  Frames(200);  // the blend ends
  EXPECT_FALSE(blender->IsBlending());
  Frames(2);  // the same key again: no switch, no blend
  EXPECT_FALSE(blender->IsBlending());
  EXPECT_EQ(tool.CurrentCameraIndex(), 2);
}

TEST_F(CameraFixture, TwoKeysInOneFrameSwitchInListOrderAndTheLaterDecides) {
  CreativeCameraTools& tool = MakeTool(true, 0);
  // Digit3 is scripted before Digit2 so that the two orders disagree: if the script order decided,
  // camera 1 would end up live.
  input->PressKey(1, Key::Digit3);
  input->PressKey(1, Key::Digit2);
  Frames(1);
  EXPECT_EQ(tool.CurrentCameraIndex(), 2);  // camera 1 first (its entry comes first), then camera 2
  EXPECT_TRUE(Live(2));
  EXPECT_FALSE(Live(1));
  EXPECT_FALSE(Live(0));
  EXPECT_FLOAT_EQ(blender->DefaultBlendDuration(), 1.5f);
}

TEST_F(CameraFixture, TheVolumeAnnouncesEnterAndExitNumbersForMatchingLayersOnly) {
  CreativeCameraTools& tool = MakeTool(true, 0);
  // Moving the transform is enough: the next step finds the overlap, and the number travels from
  // the volume's trigger to the tool.
  snake->GetTransform().SetPosition({0, 0, 10});  // into the volume
  Frames(1);
  EXPECT_EQ(tool.CurrentCameraIndex(), 2);
  EXPECT_FLOAT_EQ(blender->DefaultBlendDuration(), 1.5f);
  snake->GetTransform().SetPosition({0, 0, 30});  // out again
  Frames(1);
  EXPECT_EQ(tool.CurrentCameraIndex(), 1);
  // Camera 1's own blend, 0.5 * 2.
  EXPECT_FLOAT_EQ(blender->DefaultBlendDuration(), 1.0f);

  // The layer changes while the snake is outside, so the next entry is a fresh one that the mask
  // turns away. Had it matched, the index would go back to 2.
  snake->SetLayer(static_cast<int>(common::LayerType::Food));
  snake->GetTransform().SetPosition({0, 0, 10});
  Frames(1);
  EXPECT_EQ(tool.CurrentCameraIndex(), 1);
}

TEST_F(CameraFixture, ANumberWithoutSettingsSwitchesNothingAndSaysSo) {
  engine::core::LogCapture capture;
  CreativeCameraTools& tool = MakeTool(true, 0);
  // Set after the volume has started, so the number has to be read when the snake enters. The tool
  // has entries for 0 to 2, none for 7, and must keep camera 0 live.
  trigger->OnEnterCameraIndex = 7;
  snake->GetTransform().SetPosition({0, 0, 10});
  Frames(1);
  EXPECT_EQ(tool.CurrentCameraIndex(), 0);
  EXPECT_TRUE(Live(0));
  EXPECT_EQ(capture.Count(LogLevel::Error, "camera number 7"), 1);
}

TEST_F(CameraFixture, AStartNumberWithoutSettingsLeavesNoCameraLiveUntilTheFirstSwitch) {
  // Capturing begins before MakeTool because the bad start number is reported during creation, not
  // in a later frame.
  engine::core::LogCapture capture;
  CreativeCameraTools& tool = MakeTool(true, 9);
  EXPECT_EQ(capture.Count(LogLevel::Error, "start camera number 9"), 1);
  EXPECT_FALSE(Live(0) || Live(1) || Live(2));
  // A bad start number does not disable the tool: Digit2 still brings camera 1 up from a state
  // with no live camera.
  input->PressKey(1, Key::Digit2);
  Frames(1);
  EXPECT_TRUE(Live(1));
  EXPECT_EQ(tool.CurrentCamera(), cameras[1]);
}

TEST_F(CameraFixture, TheLengthCameraShowsForItsDurationThroughADelayedCallByName) {
  auto& lengthCamera = world.CreateObject("LengthCamera", &scene);
  lengthCamera.SetActive(false);
  auto& controller = scene.AddComponent<game::cameras::TestCameraController>();
  controller._lengthCamera = &lengthCamera;
  controller._duration = 0.1f;
  // Gives the controller one frame in the world before the call, so the count below begins at
  // OnAddedLength.
  world.Step();
  controller.OnAddedLength();
  EXPECT_TRUE(lengthCamera.ActiveSelf());
  // The delayed call finds its target by this name, so renaming the method without its
  // registration would leave the camera on.
  EXPECT_TRUE(controller.HasMethod("DisableLengthCamera"));
  // 0.1 s at 0.02 s a frame is 5 frames: still shown after 4, hidden by the fifth.
  Frames(4);
  EXPECT_TRUE(lengthCamera.ActiveSelf());
  Frames(1);
  EXPECT_FALSE(lengthCamera.ActiveSelf());
}

}  // namespace
