/*
 * Checks how the game comes up: the scene load builds the services and publishes the scene
 * references, then the analytics notification starts the level. Most cases boot the fixture, raise
 * the notification through StartAnalytics or directly on the SDK, step some frames and compare
 * level names and reports. Others take away the configuration or switch the bootstrapper off and
 * on to see that start-up stops cleanly or subscribes once. The last one puts a probe component
 * into the loaded level to pin down the order of steps within a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "GameSceneFixture.h"
#include "common/NullReferenceError.h"
#include "engine/analytics/AnalyticsSdk.h"
#include "game/infrastructure/GameSceneReferences.h"
#include "game/infrastructure/ICoroutineRunnerService.h"

namespace {

using coiltest::GameSceneFixture;
using game::infrastructure::GameBootstrapper;
using game::infrastructure::GameSceneReferences;
using game::infrastructure::ICoroutineRunnerService;
using game::infrastructure::ServicesHub;
using Names = std::vector<std::string>;

class GameStartUp : public GameSceneFixture {};

TEST_F(GameStartUp, TheSceneBuildsTheEightServicesInOrderThroughItsOwnRegistry) {
  // A registry left over from elsewhere is the Container until the new one sets itself first;
  // resolving a dependency from the stale one would fail, it holds nothing.
  ServicesHub stale;
  ASSERT_TRUE(Boot());

  // Addresses are compared, so this fails if the container is still the stale hub, even though
  // both have the same type.
  EXPECT_EQ(&ServicesHub::Container(), &Hub());
  EXPECT_EQ(Hub().RegisteredTypeNames(), (std::vector<std::string_view>{
                                             "game::infrastructure::ICoroutineRunnerService",
                                             "game::infrastructure::ResourcesService",
                                             "game::infrastructure::InputService",
                                             "game::infrastructure::GameObjectsService",
                                             "game::infrastructure::SceneMangerService",
                                             "game::infrastructure::LevelsMangerService",
                                             "game::infrastructure::ScreenService",
                                             "game::infrastructure::GameService",
                                         }));
  // The streamed part is evaluated only when the check fails, which means there is at least one
  // error, so front() is never called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(GameStartUp, TheRoutineRunnerIsTheBootstrapperButOnlyUnderItsInterface) {
  ASSERT_TRUE(Boot());
  // The cast gives the address of the interface part of the bootstrapper, which is what Resolve
  // returns and need not equal the address of the whole object.
  EXPECT_EQ(&Hub().Resolve<ICoroutineRunnerService>(), static_cast<ICoroutineRunnerService*>(&Bootstrapper()));
  try {
    // Registration under the interface gives no second key for the concrete class, so this must
    // throw; reaching FAIL means it did not.
    Hub().Resolve<GameBootstrapper>();
    FAIL() << "the bootstrapper is not registered under its own class";
  } catch (const common::NullReferenceError& e) {
    EXPECT_STREQ(e.what(), "There is no manager of type game::infrastructure::GameBootstrapper!");
  }
}

TEST_F(GameStartUp, TheSceneReferencesArePublishedOnCreation) {
  ASSERT_TRUE(Boot());
  // No frame has been stepped yet, so the references have to be in place as soon as the scene is
  // loaded.
  EXPECT_EQ(GameSceneReferences::GameRoot().Get(), world->FindObject("GameRoot"));
  EXPECT_EQ(GameSceneReferences::UiRoot().Get(), world->FindObject("UI"));
  ASSERT_NE(GameSceneReferences::CameraBrain().Get(), nullptr);
  EXPECT_EQ(GameSceneReferences::CameraBrain()->Object().Name(), "MainCamera");
}

TEST_F(GameStartUp, NoLevelIsLoadedBeforeTheAnalyticsNotification) {
  ASSERT_TRUE(Boot());
  // Several idle frames show that the level waits for the notification and not merely for the next
  // step.
  Step(5);
  EXPECT_TRUE(LevelNames().empty());
  EXPECT_TRUE(Reports().empty());
  EXPECT_FALSE(Input().IsActive());

  StartAnalytics();
  Step();
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0)}));
  EXPECT_TRUE(Input().IsActive());
  // Placed with its own placement taken as local to the game root.
  const engine::core::SceneObject* level = world->FindObject("GameRoot")->FindChild("LevelA");
  ASSERT_NE(level, nullptr);
  EXPECT_FLOAT_EQ(level->GetTransform().Position().z, 6.0f);
}

TEST_F(GameStartUp, ASecondNotificationReloadsTheCurrentLevel) {
  ASSERT_TRUE(Boot());
  StartAnalytics();
  Step();
  // Raised by hand, because StartAnalytics has already brought the system up and its notification
  // has been used.
  engine::analytics::AnalyticsSdk::Initialized().Raise();
  Step();
  EXPECT_EQ(LevelNames(), (Names{"LevelA"}));
  // LevelNames leaves out children being destroyed, so the raw count is needed to show that the
  // first level is really gone after the step.
  EXPECT_EQ(world->FindObject("GameRoot")->ChildCount(), 1);
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Start(0)}));
}

TEST_F(GameStartUp, SwitchingTheBootstrapperOffAndOnKeepsOneSubscription) {
  ASSERT_TRUE(Boot());
  auto& notification = engine::analytics::AnalyticsSdk::Initialized();
  // Taken as a baseline, so the checks hold whatever number of other subscribers there is.
  const std::size_t subscribed = notification.SubscriberCount();
  Bootstrapper().SetEnabled(false);
  EXPECT_EQ(notification.SubscriberCount(), subscribed - 1);
  Bootstrapper().SetEnabled(true);
  // Enabling what is already enabled must not subscribe again.
  Bootstrapper().SetEnabled(true);
  EXPECT_EQ(notification.SubscriberCount(), subscribed);

  notification.Raise();
  // The handlers run inside Raise, so no step is needed. Two subscriptions would have reported the
  // start twice.
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0)}));
}

TEST_F(GameStartUp, AMissingGameConfigurationStopsStartUpWithTheFileNamed) {
  RemoveContent("Configs/GameConfig.json");
  ASSERT_TRUE(Boot());
  // Read straight from the bootstrapper, since Hub() would dereference this null pointer.
  ASSERT_EQ(Bootstrapper().Services(), nullptr);
  EXPECT_FALSE(ServicesHub::HasContainer());  // the half-built registry is not left behind
  bool named = false;
  // Any error line may carry the file name, as the failure can be logged along with others.
  for (const std::string& line : log.Errors()) named = named || line.find("Configs/GameConfig") != std::string::npos;
  EXPECT_TRUE(named);

  StartAnalytics();
  Step(2);  // the notification finds no game to start; nothing crashes
  EXPECT_TRUE(LevelNames().empty());
}

// Reads the steering input in its per-frame step, as the player's snake does.
class SteeringProbe : public engine::core::Component {
 public:
  // Keeps only a reference, so the service has to outlive the probe.
  explicit SteeringProbe(const game::infrastructure::InputService& input) : _input(input) {}
  std::vector<float> seen;

 protected:
  void OnFrame() override { seen.push_back(_input.InputVector().x); }

 private:
  const game::infrastructure::InputService& _input;
};

TEST_F(GameStartUp, TheInputStepRunsOncePerFrameBeforeTheLevelsOwnSteps) {
  // Frame 1 starts the level; the probe joins it after that frame. 1080 pixels wide.
  input->Press(2, {300.0f, 900.0f}).Move(3, {354.0f, 900.0f}).Move(4, {354.0f, 900.0f});
  ASSERT_TRUE(Boot());
  StartAnalytics();
  Step();
  // Added after the step that started the level, so its first record belongs to frame 2, the
  // press.
  auto& probe = world->FindObject("GameRoot")->FindChild("LevelA")->AddComponent<SteeringProbe>(Input());
  Step(3);
  // The probe sees this frame's movement (not the last frame's), counted once.
  ASSERT_EQ(probe.seen.size(), 3u);
  // Frame 2 only presses, frame 3 moves (354 - 300) / 1080 = 0.05 and frame 4 stays at 354. Were
  // the probe stepped ahead of the input, the 0.05 would turn up one entry later.
  EXPECT_FLOAT_EQ(probe.seen[0], 0.0f);
  EXPECT_NEAR(probe.seen[1], 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(probe.seen[2], 0.0f);
}

}  // namespace
