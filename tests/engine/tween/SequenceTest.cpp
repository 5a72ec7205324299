/*
 * Plays timelines built from waits, tweens and callbacks in a world that steps 0.25 s a frame, and
 * compares transforms with expected values at chosen times. A test first puts the sequence
 * together, then runs frames through RunUntil. That call moves time forward and does nothing for a
 * time already reached, so the checkpoints within a test have to ascend. The fixture makes easing
 * linear, so an expected value is a plain fraction of the step being played. Callbacks report
 * through locals of the test, captured by reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "common/Curve.h"

namespace engine::tween::testing {
namespace {

using common::Quat;
using common::Vec3;

class SequenceTest : public TweenFixture {};

// Wait 1 s, move out over 2 s (start forced to A), wait 0.5 s, move back over 2 s, forever:
// the schedule of a moving obstacle, repeating every 5.5 s.
TEST_F(SequenceTest, MoveScheduleRepeatsEveryCycleAndJumpsToItsStartWhenBuilt) {
  core::SceneObject& part = MakeObject();
  // A position on neither end of the path, so the check before any frame can pass only if building
  // the sequence moved the part.
  part.GetTransform().SetLocalPosition({9, 9, 9});
  const Vec3 a{1, 0, 0};
  const Vec3 b{5, 0, 0};
  Sequence schedule = tweens.NewSequence();
  schedule.AppendWait(1.0f);
  // Occupies 1 s to 3 s of the cycle. The forced start is written to the part at once, although
  // the step itself waits for a second.
  schedule.Append(tweens.MoveLocal(part.GetTransform(), b, 2.0f).SetStart(a));
  schedule.AppendWait(0.5f);
  // Has no forced start, so it sets out from where the first move left the part, x = 5. It
  // occupies 3.5 s to 5.5 s: at 5.25 s it is 1.75 / 2 = 0.875 through, giving 5 - 4 x 0.875 = 1.5.
  schedule.Append(tweens.MoveLocal(part.GetTransform(), a, 2.0f));
  schedule.SetLoops(-1);

  ExpectNear(part.GetTransform().LocalPosition(), a);  // before any frame
  // The duration is that of one repetition, 1 + 2 + 0.5 + 2, even though the sequence loops
  // without end.
  EXPECT_FLOAT_EQ(schedule.Duration(), 5.5f);

  struct Sample {
    double time;
    float x;
  };
  // Times run on from one sample to the next, since the world is not reset between them. Those
  // past 5.5 repeat the first cycle: 7.5 is 2.0 into the second one (x = 3), and 13.0 is 2.0 into
  // the third, which began at 11.0.
  const std::vector<Sample> samples = {
      {0.5, 1}, {1.0, 1}, {2.0, 3}, {3.0, 5}, {3.5, 5}, {4.5, 3}, {5.25, 1.5},
      {5.5, 1}, {6.5, 1}, {7.5, 3}, {8.5, 5}, {11.0, 1}, {13.0, 3},
  };
  for (const Sample& sample : samples) {
    RunUntil(sample.time);
    SCOPED_TRACE(sample.time);
    ExpectNear(part.GetTransform().LocalPosition(), {sample.x, 0, 0});
  }
  EXPECT_TRUE(schedule.IsActive());
}

// Down over half the cycle, a callback at the bottom, up over the other half, forever.
TEST_F(SequenceTest, CallbacksRunWhenTheTimelineReachesThemOnEveryRepetition) {
  core::SceneObject& obstacle = MakeObject();
  obstacle.GetTransform().SetPosition({0, 4, 0});
  std::vector<double> calls;
  std::vector<float> heightsAtCall;
  Sequence stroke = tweens.NewSequence();
  stroke.Append(tweens.MoveWorld(obstacle.GetTransform(), {0, 0, 0}, 1.0f));
  // The callback takes no time on the timeline. It sits at 1 s, between the two strokes, so a
  // cycle stays 2 s long.
  stroke.AppendCall([&] {
    calls.push_back(world.Now());
    heightsAtCall.push_back(obstacle.GetTransform().Position().y);
  });
  stroke.Append(tweens.MoveWorld(obstacle.GetTransform(), {0, 4, 0}, 1.0f));
  stroke.SetLoops(-1);

  RunUntil(6.0);
  // Exact comparison of doubles works because the times are multiples of 0.25, which binary holds
  // without rounding. With a cycle of 2 s the callback falls at 1, 1 + 2 and 1 + 4.
  EXPECT_EQ(calls, (std::vector<double>{1.0, 3.0, 5.0}));
  // The downward tween has already written its end value when the callback runs, so the callback
  // sees the bottom and not the height of the previous frame.
  for (float height : heightsAtCall) EXPECT_NEAR(height, 0.0f, 1e-4f);
  EXPECT_NEAR(obstacle.GetTransform().Position().y, 4.0f, 1e-4f);  // t = 6: back at the top
}

TEST_F(SequenceTest, JoinedTweensRunTogetherAndEachCompletesAtItsOwnEnd) {
  core::SceneObject& left = MakeObject("Left");
  core::SceneObject& right = MakeObject("Right");
  Sequence shrink = tweens.NewSequence();
  // Joining to an empty sequence starts the tween at 0. OnComplete is called on the tween inside
  // Join, so it belongs to that tween and not to the sequence.
  shrink.Join(tweens.ScaleLocal(left.GetTransform(), Vec3::Zero(), 1.0f).OnComplete([&] { left.SetActive(false); }));
  shrink.Join(tweens.ScaleLocal(right.GetTransform(), Vec3::Zero(), 2.0f).OnComplete([&] { right.SetActive(false); }));
  // The longest joined tween sets the length: max(1, 2), not the sum 3.
  EXPECT_FLOAT_EQ(shrink.Duration(), 2.0f);

  RunUntil(0.5);
  ExpectNear(left.GetTransform().LocalScale(), Vec3::One() * 0.5f);
  // Both shrink from 1 to 0, but 0.5 s is half of the left tween and a quarter of the right one,
  // hence 0.5 and 0.75.
  ExpectNear(right.GetTransform().LocalScale(), Vec3::One() * 0.75f);
  RunUntil(1.0);
  // The left tween's callback ran at its own end, while the sequence still had a second to play.
  EXPECT_FALSE(left.ActiveSelf());
  EXPECT_TRUE(right.ActiveSelf());
  RunUntil(2.0);
  EXPECT_FALSE(right.ActiveSelf());
  EXPECT_FALSE(shrink.IsActive());
}

TEST_F(SequenceTest, JoinStartsWithTheStepAddedLastAndAppendAfterTheLongestOne) {
  core::SceneObject& a = MakeObject("A");
  core::SceneObject& b = MakeObject("B");
  core::SceneObject& c = MakeObject("C");
  Sequence timeline = tweens.NewSequence();
  timeline.AppendWait(1.0f);
  timeline.Join(tweens.MoveLocal(a.GetTransform(), {2, 0, 0}, 2.0f));  // alongside the wait: 0..2
  timeline.Join(tweens.MoveLocal(b.GetTransform(), {1, 0, 0}, 1.0f));  // alongside that tween: 0..1
  timeline.Append(tweens.MoveLocal(c.GetTransform(), {1, 0, 0}, 1.0f));  // after all of them: 2..3
  EXPECT_FLOAT_EQ(timeline.Duration(), 3.0f);

  RunUntil(1.0);
  // After 1 s the first tween is half-way through its 2 s, the second has just ended, and the
  // third has yet to start.
  ExpectNear(a.GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(b.GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(c.GetTransform().LocalPosition(), Vec3::Zero());
  RunUntil(2.5);
  ExpectNear(c.GetTransform().LocalPosition(), {0.5f, 0, 0});
}

TEST_F(SequenceTest, StartsAtTheNextUpdateAndIsDiscardedWhenItsLastStepEnds) {
  core::SceneObject& part = MakeObject();
  int completions = 0;
  Sequence once = tweens.NewSequence();
  // Here OnComplete follows the closing bracket of Append, so it is set on the sequence. Inside
  // the bracket it would be set on the tween.
  once.Append(tweens.MoveLocal(part.GetTransform(), {1, 0, 0}, 0.5f)).OnComplete([&] { ++completions; });
  EXPECT_TRUE(once.IsActive());
  EXPECT_EQ(part.GetTransform().LocalPosition(), Vec3::Zero());  // nothing plays before the update

  world.Step();  // the first update already advances by the frame's time
  ExpectNear(part.GetTransform().LocalPosition(), {0.5f, 0, 0});
  // The second frame brings the time to 0.5 s, the full duration, so the end value, the completion
  // and the removal from the system all fall in this one update.
  world.Step();
  ExpectNear(part.GetTransform().LocalPosition(), {1, 0, 0});
  EXPECT_FALSE(once.IsActive());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Running on shows that a finished sequence does not complete a second time.
  RunUntil(2.0);
  EXPECT_EQ(completions, 1);
}

// A schedule of a rotating obstacle: wait, turn 90 degrees about its own z axis; each
// repetition restarts from the rotation the object had when the sequence began.
TEST_F(SequenceTest, RestartingLoopSnapsBackToTheStateAtTheStart) {
  core::SceneObject& blade = MakeObject();
  const Quat start = Quat::Euler(0, 90, 0);
  blade.GetTransform().SetLocalRotation(start);
  Sequence turn = tweens.NewSequence();
  turn.AppendWait(0.5f);
  turn.Append(tweens.RotateLocal(blade.GetTransform(), {0, 0, 90}, 1.0f, RotateMode::AddEuler));
  turn.SetLoops(-1);

  // One frame before the end, at 1.25 s, the turn has run 0.75 s of its 1 s: 90 x 0.75 = 67.5
  // degrees. The turn is multiplied on the right of the start rotation, which makes it a turn
  // about the blade's own axis.
  RunUntil(1.5 - TweenFixture::kStep);
  ExpectSameRotation(blade.GetTransform().LocalRotation(), start * Quat::AngleAxis(67.5f, Vec3::Forward()));
  RunUntil(1.5);  // end of the first repetition = start of the second
  ExpectSameRotation(blade.GetTransform().LocalRotation(), start);
  // This is 1 s into the second repetition: 0.5 s of waiting, then half of the turn. If the turns
  // added up across repetitions, the blade would be at 135 degrees here and not 45.
  RunUntil(2.5);
  ExpectSameRotation(blade.GetTransform().LocalRotation(), start * Quat::AngleAxis(45, Vec3::Forward()));
}

// Turn by an angle, wait, turn back to the start angles the shortest way, wait again.
TEST_F(SequenceTest, IntervalScheduleTurnsAndReturnsTheShortestWay) {
  core::SceneObject& gate = MakeObject();
  gate.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 30));
  // Read before anything plays, so the return step has a fixed target that does not depend on
  // where the gate is later.
  const Vec3 startAngles = gate.GetTransform().LocalRotation().ToEuler();
  Sequence swing = tweens.NewSequence();
  swing.AppendWait(1.0f);
  // Adds to the current angle, taking the long way round as asked: 30 + 300 = 330.
  swing.Append(tweens.RotateLocal(gate.GetTransform(), {0, 0, 300}, 1.0f, RotateMode::AddEuler));
  swing.AppendWait(1.0f);
  swing.Append(tweens.RotateLocal(gate.GetTransform(), startAngles, 1.0f, RotateMode::Shortest));
  swing.SetLoops(-1);

  RunUntil(2.0);
  ExpectSameRotation(gate.GetTransform().LocalRotation(), Quat::Euler(0, 0, 330));
  RunUntil(3.5);  // back toward 30 through 0, a 60 degree way, not the 300 degree one
  ExpectSameRotation(gate.GetTransform().LocalRotation(), Quat::Euler(0, 0, 0));
  RunUntil(4.0);
  ExpectSameRotation(gate.GetTransform().LocalRotation(), Quat::Euler(0, 0, 30));
  // The cycle is 4 s, so 5.5 is 1.5 s into the second one: the wait is over and half of the 300
  // degrees is done, 30 + 150 = 180.
  RunUntil(5.5);  // second repetition, half-way through the turn
  ExpectSameRotation(gate.GetTransform().LocalRotation(), Quat::Euler(0, 0, 180));
}

TEST_F(SequenceTest, CurveEasesTheWholeSequenceOverItsNormalisedTime) {
  core::SceneObject& part = MakeObject();
  Sequence eased = tweens.NewSequence();
  eased.AppendWait(1.0f);
  eased.Append(tweens.MoveLocal(part.GetTransform(), {4, 0, 0}, 1.0f));
  // Progress doubles: the timeline reaches its end half-way through its time.
  eased.SetEase(common::Curve::Linear(0, 0, 0.5f, 1));

  // A quarter of the 2 s has passed, and the curve turns 0.25 into 0.5. The timeline therefore
  // stands at 1 s, just at the end of the wait, and the part has not moved.
  RunUntil(0.5);
  ExpectNear(part.GetTransform().LocalPosition(), Vec3::Zero());
  // 0.75 s is 0.375 of the time, which the curve doubles to 0.75. That is 1.5 s on the timeline,
  // half-way through the move.
  RunUntil(0.75);
  ExpectNear(part.GetTransform().LocalPosition(), {2, 0, 0});
  RunUntil(1.0);
  ExpectNear(part.GetTransform().LocalPosition(), {4, 0, 0});
  EXPECT_TRUE(eased.IsActive());  // the time of the sequence is still 2 s
  RunUntil(2.0);
  EXPECT_FALSE(eased.IsActive());
}

TEST_F(SequenceTest, KillStopsWithoutCompletingAndLeavesTheTargetWhereItIs) {
  core::SceneObject& part = MakeObject();
  bool completed = false;
  bool tweenCompleted = false;
  Sequence move = tweens.NewSequence();
  // This callback is set on the tween and the next one on the sequence, so the test can tell
  // whether Kill completes either of them.
  move.Append(tweens.MoveLocal(part.GetTransform(), {2, 0, 0}, 2.0f).OnComplete([&] { tweenCompleted = true; }));
  move.OnComplete([&] { completed = true; });
  RunUntil(1.0);
  move.Kill();
  EXPECT_FALSE(move.IsActive());
  RunUntil(3.0);
  // The part stays at the place it had reached at 1 s, half of the way to 2, though two more
  // seconds have run.
  ExpectNear(part.GetTransform().LocalPosition(), {1, 0, 0});
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tweenCompleted);
}

TEST_F(SequenceTest, DestroyedTargetKillsTheSequenceQuietly) {
  core::SceneObject& part = MakeObject();
  bool completed = false;
  Sequence move = tweens.NewSequence();
  move.Append(tweens.MoveLocal(part.GetTransform(), {2, 0, 0}, 2.0f));
  // With endless loops the sequence cannot end by itself, so its being inactive later can only
  // come from the destroyed target.
  move.SetLoops(-1).OnComplete([&] { completed = true; });
  RunUntil(1.0);
  world.Destroy(part);
  RunUntil(2.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, LinkedSequenceIsKilledWhenItsOwnerGoes) {
  core::SceneObject& owner = MakeObject("Owner");
  int calls = 0;
  Sequence ticking = tweens.NewSequence();
  // This sequence holds no tween and so has no target whose loss could end it. The link to the
  // owner is what stops it. The callback falls at 0.5 and 1.0 before the owner goes.
  ticking.AppendWait(0.5f).AppendCall([&] { ++calls; }).SetLoops(-1).SetLink(owner);
  RunUntil(1.0);
  EXPECT_EQ(calls, 2);
  world.Destroy(owner);
  RunUntil(3.0);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(ticking.IsActive());
}

TEST_F(SequenceTest, ThrowingCallbackIsLoggedAndPlayGoesOn) {
  core::SceneObject& part = MakeObject();
  Sequence sequence = tweens.NewSequence();
  // The throwing step stands first, at time 0, so the move after it shows whether the exception
  // cut the timeline short.
  sequence.AppendCall([] { throw std::runtime_error("broken step"); });
  sequence.Append(tweens.MoveLocal(part.GetTransform(), {1, 0, 0}, 0.5f));
  RunUntil(1.0);
  EXPECT_EQ(log.Count(core::LogLevel::Error, "broken step"), 1);
  ExpectNear(part.GetTransform().LocalPosition(), {1, 0, 0});
}

}  // namespace
}  // namespace engine::tween::testing
