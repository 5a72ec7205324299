/*
 * Checks a component's coroutine routines and delayed calls against exact frame numbers. The
 * fixture fixes the step at 0.02 s, the runner's code appends text with the current frame count to
 * its log, and the tests start work, step the world and compare that log. A routine's first step
 * runs before any further frame, so the order of starting shows in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace {

using engine::core::World;
using engine::routines::NextFrame;
using engine::routines::Routine;
using engine::routines::WaitSeconds;

struct Runner : engine::core::Component {
  std::vector<std::string> log;
  int calls = 0;

  // CallLater finds a method by this text. The lambda holds this, so it is valid only while the
  // component exists.
  Runner() { ExposeMethod("Ping", [this] { log.push_back("ping@" + std::to_string(GetWorld().Clock().FrameCount())); }); }

  // The name is taken by value because a coroutine keeps its parameters in its own frame; a
  // reference to the caller's temporary would dangle after the first wait.
  Routine Steps(std::string name, float wait, int count) {
    for (int i = 0; i < count; ++i) {
      log.push_back(name + std::to_string(i) + "@" + std::to_string(GetWorld().Clock().FrameCount()));
      co_await WaitSeconds{wait};
    }
    log.push_back(name + " done@" + std::to_string(GetWorld().Clock().FrameCount()));
  }

  Routine Failing() {
    // The first step runs inside StartRoutine, so this wait moves the throw into a later frame's
    // step.
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
  }
};

struct RoutineTest : ::testing::Test {
  World world;
  Runner& runner = world.CreateObject("Runner").AddComponent<Runner>();
  void SetUp() override { world.Clock().UseFixedStep(0.02f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndAWaitResumesAfterItsFrames) {
  world.Step();  // frame 1
  runner.StartRoutine(runner.Steps("a", 0.1f, 2));
  EXPECT_EQ(runner.log, (std::vector<std::string>{"a0@1"}));
  Frames(4);  // frames 2..5: 0.08 s have passed
  EXPECT_EQ(runner.log.size(), 1u);
  Frames(1);  // frame 6: 0.1 s
  EXPECT_EQ(runner.log.back(), "a1@6");
  Frames(5);
  EXPECT_EQ(runner.log.back(), "a done@11");
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AWaitOfZeroResumesOnTheNextFrameAndRoutinesInterleave) {
  runner.StartRoutine(runner.Steps("a", 0.0f, 2));
  runner.StartRoutine(runner.Steps("b", 0.04f, 2));
  Frames(2);
  // Frame 2 is at 0.04 s, when b's wait ends together with a's second one; a started first and so
  // logs first.
  EXPECT_EQ(runner.log, (std::vector<std::string>{"a0@0", "b0@0", "a1@1", "a done@2", "b1@2"}));
}

TEST_F(RoutineTest, StoppingARoutineOrDestroyingItsOwnerEndsIt) {
  const auto handle = runner.StartRoutine(runner.Steps("a", 0.02f, 10));
  Frames(1);
  runner.StopRoutine(handle);
  Frames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"a0@0", "a1@1"}));

  runner.StartRoutine(runner.Steps("b", 0.02f, 10));
  world.Destroy(runner.Object());
  Frames(3);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFailingStepIsLoggedAndEndsOnlyThatRoutine) {
  engine::core::LogCapture capture;
  runner.StartRoutine(runner.Failing());
  runner.StartRoutine(runner.Steps("a", 0.02f, 2));
  Frames(3);
  EXPECT_EQ(capture.Count(engine::core::LogLevel::Error, "routine broke"), 1);
  EXPECT_EQ(runner.log.back(), "a done@2");
}

TEST_F(RoutineTest, ADelayedCallRunsTheNamedMethodOnceAfterItsTime) {
  engine::core::LogCapture capture;
  world.Step();  // frame 1, t = 0.02
  runner.CallLater("Ping", 0.05f);
  runner.CallLater("Missing", 0.0f);
  Frames(3);  // t = 0.08 at frame 4: not yet (due at 0.07 -> frame 4)
  // Enough further frames to show that the call is not repeated.
  Frames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"ping@4"}));
  EXPECT_EQ(capture.Count(engine::core::LogLevel::Error, "Missing"), 1);
}

}  // namespace
