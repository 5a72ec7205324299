/*
 * Runs an AnimationController inside a small world and checks what it does to the jaw's transform,
 * to state changes and to the methods its clip events call. Tests set parameters by name hash,
 * step the world in fixed frames of a quarter second, and then read the current state, the pose,
 * the relay's counters or the captured log. A frame that takes a transition also advances the new
 * state, so one frame after a trigger the state time is already 0.25. The last test leaves the
 * frames aside and fills a controller's fields from JSON, as a template does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Quat.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/Reflection.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::animation {
namespace {

using common::Vec3;

// Hashed at compile time; the results must match the hashes stored with the asset's parameters, so
// the spelling has to be that of the fixture.
constexpr int kOpenMouth = AnimationController::HashName("IsShouldOpenMouth");
constexpr int kStartFail = AnimationController::HashName("StartFail");
constexpr int kBite = AnimationController::HashName("Bite");

// Receives the head's animation events by name.
class BiteRelay : public core::Component {
 public:
  int bites = 0;
  int chews = 0;

 protected:
  // Events find their receiver by these strings, so they must equal the method names written in
  // the fixture's clips.
  void OnCreated() override {
    ExposeMethod("BiteCompleted", [this] { ++bites; });
    ExposeMethod("Chewed", [this] { ++chews; });
  }
};

class AnimationControllerTest : public ::testing::Test {
 protected:
  // A quarter has an exact binary form, so sums of steps carry no rounding and state times can be
  // compared with plain equality.
  static constexpr float kStep = 0.25f;

  // The members below are built before this body runs, so the world and the controller already
  // exist. The controller is therefore created without an asset and receives it afterwards through
  // SetController.
  AnimationControllerTest() {
    world.Clock().UseFixedStep(kStep);
    std::vector<assets::AssetError> errors;
    auto asset = AnimationControllerAsset::Load(std::string(COIL_TEST_SOURCE_DIR) + "/fixtures/Animations/Head.json", errors);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front().Message();
    controller.SetController(asset);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step();
  }

  // Declaration order is construction order: the log comes first so that it captures from the
  // world's construction on and outlives it, and the references after the world need it to exist.
  core::LogCapture log;
  core::World world;
  core::SceneObject& head = world.CreateObject("Head");
  core::SceneObject& model = world.CreateObject("Model", &head);
  // The names and nesting must match the track path "Model/Jaw", which is looked up from the
  // object that carries the controller.
  core::SceneObject& jaw = world.CreateObject("Jaw", &model);
  BiteRelay& relay = head.AddComponent<BiteRelay>();
  AnimationController& controller = head.AddComponent<AnimationController>();
};

TEST_F(AnimationControllerTest, NameHashIsStableAndDistinguishesNames) {
  EXPECT_EQ(AnimationController::HashName("StartFail"), kStartFail);
  EXPECT_NE(kStartFail, kOpenMouth);
  EXPECT_NE(AnimationController::HashName(""), AnimationController::HashName("a"));
}

TEST_F(AnimationControllerTest, BoolDrivesTheJawClipOnAChildAndBack) {
  EXPECT_EQ(controller.CurrentStateName(), "Idle");
  controller.SetBool(kOpenMouth, true);
  // Setting the same value again must neither undo nor restart anything.
  controller.SetBool(kOpenMouth, true);
  EXPECT_TRUE(controller.GetBool(kOpenMouth));
  Frames(2);  // half of the one-second open clip
  EXPECT_EQ(controller.CurrentStateName(), "Open");
  // Two frames of 0.25 s reach 0.5 s, where the jaw is halfway to 40 degrees.
  EXPECT_LT(common::Angle(jaw.GetTransform().LocalRotation(), common::Quat::Euler(20, 0, 0)), 0.1f);
  // Now 1.5 s have passed in a clip of one second, so the pose must stay at 40 degrees and not run
  // on or start over.
  Frames(4);  // the clip holds its last pose
  EXPECT_LT(common::Angle(jaw.GetTransform().LocalRotation(), common::Quat::Euler(40, 0, 0)), 0.1f);

  controller.SetBool(kOpenMouth, false);
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Idle");
}

TEST_F(AnimationControllerTest, HeldPoseLeavesTheJawUnmovedUntilSomethingElseTurnsIt) {
  controller.SetBool(kOpenMouth, true);
  Frames(5);  // past the end of the open clip: its last pose holds
  const common::Quat held = jaw.GetTransform().LocalRotation();
  // The version tells whether the transform was touched, so the three held frames must leave it as
  // it is here.
  const unsigned version = jaw.GetTransform().Version();
  Frames(3);
  EXPECT_EQ(jaw.GetTransform().Version(), version);

  // Turned by someone else while the pose holds: the next step puts the pose back exactly.
  jaw.GetTransform().SetLocalRotation(common::Quat::Euler(0, 90, 0));
  Frames(1);
  const common::Quat restored = jaw.GetTransform().LocalRotation();
  // The parts are compared exactly, not by angle within a tolerance: the restored pose has to be
  // the held one, not merely close to it.
  EXPECT_EQ(restored.x, held.x);
  EXPECT_EQ(restored.y, held.y);
  EXPECT_EQ(restored.z, held.z);
  EXPECT_EQ(restored.w, held.w);
  EXPECT_LT(common::Angle(restored, common::Quat::Euler(40, 0, 0)), 0.1f);
}

// The clip lasts one second with its event at 0.5 s. Frames 1 to 4 bring it to 0.25, 0.5, 0.75 and
// 1.0, and frame 5 leaves for Chew, so the event must be called in frame 2 and not again.
TEST_F(AnimationControllerTest, EventCallsTheExposedMethodByNameOncePerPlay) {
  controller.SetTrigger(kBite);
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Bite");
  EXPECT_EQ(relay.bites, 0);
  Frames(1);  // the clip reaches 0.5 s
  EXPECT_EQ(relay.bites, 1);
  EXPECT_NEAR(jaw.GetTransform().LocalPosition().y, -1.0f, 1e-5f);
  Frames(2);  // end of the clip; the exit-time transition follows on the next frame
  EXPECT_EQ(controller.CurrentStateName(), "Bite");
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Chew");
  EXPECT_EQ(relay.bites, 1);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(AnimationControllerTest, LoopingClipCallsItsEventsOnEveryRepetitionIncludingTimeZero) {
  controller.SetTrigger(kBite);
  Frames(5);  // Bite played out; Chew entered on the fifth frame
  ASSERT_EQ(controller.CurrentStateName(), "Chew");
  EXPECT_EQ(relay.chews, 1);  // its event at 0 fires on entry
  Frames(4);                  // one more second: two repetitions of 0.5 s
  // One call on entry and one for each of the two repetitions make three.
  EXPECT_EQ(relay.chews, 3);
}

TEST_F(AnimationControllerTest, TriggerIsConsumedByTheTransitionItFires) {
  controller.SetTrigger(kStartFail);
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Fail");
  EXPECT_FALSE(controller.GetBool(kStartFail));
  // Four frames in all give a state time of 4 x 0.25 = 1.0. Were the trigger still set, the
  // transition from any state would fire again and start the time over.
  Frames(3);
  EXPECT_EQ(controller.CurrentStateName(), "Fail");
  EXPECT_EQ(controller.StateTime(), 1.0);  // not re-entered every frame
}

// States that waited many frames with nothing to leave by (no transition tries again until a
// parameter changes) still leave in the first frame their condition holds.
TEST_F(AnimationControllerTest, AStateThatWaitedLeavesAsSoonAsAConditionHolds) {
  Frames(8);
  // Writing an unchanged value must not make any transition fire.
  controller.SetBool(kOpenMouth, false);  // what it already was
  Frames(3);
  EXPECT_EQ(controller.CurrentStateName(), "Idle");
  controller.SetTrigger(kBite);  // set and taken back before a frame
  controller.ResetTrigger(kBite);
  Frames(3);
  EXPECT_EQ(controller.CurrentStateName(), "Idle");

  controller.SetBool(kOpenMouth, true);
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Open");
  Frames(8);
  controller.SetBool(kOpenMouth, false);
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Idle");
  Frames(8);
  controller.SetTrigger(kStartFail);  // a transition from any state
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Fail");

  // The asset set again: its default state, waiting afresh.
  controller.SetController(controller.Controller());
  Frames(4);
  EXPECT_EQ(controller.CurrentStateName(), "Idle");
  controller.SetTrigger(kBite);
  Frames(1);
  EXPECT_EQ(controller.CurrentStateName(), "Bite");
  // This transition waits for time and not for a parameter, so the waiting must not hold it back.
  Frames(4);  // and on by exit time
  EXPECT_EQ(controller.CurrentStateName(), "Chew");
}

TEST_F(AnimationControllerTest, PlaybackSpeedScalesTheClipTime) {
  EXPECT_EQ(controller.Speed(), 1.0f);
  controller.SetSpeed(2.0f);
  EXPECT_EQ(controller.Speed(), 2.0f);
  controller.SetTrigger(kBite);
  // One step of 0.25 s at speed 2 moves the state time by 0.5, right onto the event.
  Frames(1);  // 0.5 s of the clip in a quarter second
  EXPECT_EQ(relay.bites, 1);
  EXPECT_EQ(controller.StateTime(), 0.5);
}

TEST_F(AnimationControllerTest, EventWithoutReceiverAndUnknownParameterAreWarnedAbout) {
  world.Destroy(relay);
  // A frame passes after the removal, so the relay is gone before the bite starts.
  Frames(1);
  controller.SetTrigger(kBite);
  Frames(2);
  EXPECT_EQ(log.Count(core::LogLevel::Warning, "\"BiteCompleted\" of clip \"Bite\" on \"Head\" has no receiver"), 1);

  const int unknown = AnimationController::HashName("NoSuchParameter");
  // The value is dropped, so GetBool answers false, and the repeated use of one unknown hash gives
  // a single warning instead of one per call.
  controller.SetBool(unknown, true);
  controller.SetBool(unknown, true);
  EXPECT_FALSE(controller.GetBool(unknown));
  EXPECT_EQ(log.Count(core::LogLevel::Warning, "has no parameter"), 1);
}

TEST_F(AnimationControllerTest, ThrowingEventIsLoggedAndAnimationGoesOn) {
  // Exposes the same method name as the relay on the same object, so a single event reaches both.
  // The exception must end up in the log as one error, while the relay still gets its call.
  class Throwing : public core::Component {
   protected:
    void OnCreated() override {
      ExposeMethod("BiteCompleted", [] { throw std::runtime_error("bite broke"); });
    }
  };
  head.AddComponent<Throwing>();
  controller.SetTrigger(kBite);
  Frames(2);
  EXPECT_EQ(log.Count(core::LogLevel::Error, "bite broke"), 1);
  EXPECT_EQ(relay.bites, 1);
}

TEST_F(AnimationControllerTest, DestroyedControllerLeavesTheSystem) {
  AnimationSystem& system = world.System<AnimationSystem>();
  EXPECT_EQ(system.ControllerCount(), 1u);
  world.Destroy(controller);
  // The count is read after a frame, not straight after Destroy.
  Frames(1);
  EXPECT_EQ(system.ControllerCount(), 0u);
}

// Serves one controller asset by its resource path, as the resource store would.
class OneAssetLoader : public assets::IAssetLoader {
 public:
  explicit OneAssetLoader(std::shared_ptr<const AnimationControllerAsset> asset) : _asset(std::move(asset)) {}
  // The result has lost its type, so the type is checked along with the path: handing out this
  // asset for another type would let the caller cast it wrongly.
  std::shared_ptr<const void> LoadErased(std::type_index type, std::string_view path, std::string& error) override {
    if (type == typeid(AnimationControllerAsset) && path == "Animations/Head") return _asset;
    error = "no asset at " + std::string(path);
    return nullptr;
  }
  // Goes from asset back to path by comparing addresses, which is what lets a controller field be
  // written as a path again.
  std::string PathOf(const void* asset) const override { return asset == _asset.get() ? "Animations/Head" : ""; }

 private:
  std::shared_ptr<const AnimationControllerAsset> _asset;
};

TEST_F(AnimationControllerTest, TemplateFieldsSetTheAssetAndSpeedBeforeCreation) {
  assets::TypeRegistry registry;
  RegisterAnimationTypes(registry);
  const assets::ComponentType* type = registry.FindComponent("AnimationController");
  ASSERT_NE(type, nullptr);
  OneAssetLoader loader(controller.Controller());
  assets::ReadContext context(registry, &loader, "Templates/Head.json");

  core::SceneObject& other = world.CreateObject("OtherHead");
  // Declared outside the block because the component is looked at after the batch has closed.
  AnimationController* made = nullptr;
  {
    // While the batch is open the new component's creation is held back, so the asset and speed
    // are in place when it runs at the closing brace. No frame is stepped, yet the default state
    // must already be current afterwards.
    core::World::CreationBatch batch(world);
    made = &other.AddComponent<AnimationController>();
    assets::ReadFieldsFrom(type->Fields(), made, nlohmann::json::parse(R"({"controller": "Animations/Head", "speed": 0.5})"),
                           context, "AnimationController");
  }
  ASSERT_FALSE(context.HasErrors()) << context.Errors().front().Message();
  EXPECT_EQ(made->CurrentStateName(), "Idle");
  EXPECT_EQ(made->Speed(), 0.5f);
  // Writing needs the loader as well, since the component holds only the asset and not the path it
  // came from.
  assets::WriteContext writer(registry, &other, &loader);
  EXPECT_EQ(assets::WriteFieldsTo(type->Fields(), made, writer)["controller"], "Animations/Head");
}

}  // namespace
}  // namespace engine::animation
