/*
 * Plays single tweens in the fixture's 0.25 s frames and checks how they take their start value,
 * ease, loop, rotate, overlap and end. A tween belongs to the system once made, so many tests drop
 * the returned handle and still see it play. Handles are kept where a test asks whether the tween
 * is active or kills it. Values set between building a tween and the first update matter, because
 * a start that is not forced is read at that update. The last group builds a small queue of scale
 * changes on top of sequences and uses ids to stop them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "common/Curve.h"

namespace engine::tween::testing {
namespace {

using common::Quat;
using common::Vec3;

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, StartOverrideMovesTheTargetWhenTheTweenIsBuilt) {
  core::SceneObject& parent = MakeObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  core::SceneObject& child = world.CreateObject("Child", &parent);

  // The parent stands at x = 10, so local and world positions differ by 10. A start applied in the
  // wrong space would show.
  Tween local = tweens.MoveLocal(child.GetTransform(), {2, 0, 0}, 1.0f).SetStart({-2, 0, 0});
  ExpectNear(child.GetTransform().LocalPosition(), {-2, 0, 0});
  // Ends the local tween before the world one is made, as both would otherwise write the same
  // position in a frame.
  local.Kill();

  // World x = 4 is local x = -6 under this parent. Half-way to the world origin is world x = 2.
  tweens.MoveWorld(child.GetTransform(), {0, 0, 0}, 1.0f).SetStart({4, 0, 0});
  ExpectNear(child.GetTransform().Position(), {4, 0, 0});
  RunUntil(0.5);
  ExpectNear(child.GetTransform().Position(), {2, 0, 0});
}

TEST_F(TweenTest, StartIsReadAtTheFirstUpdateWhenNotOverridden) {
  core::SceneObject& part = MakeObject();
  tweens.ScaleLocal(part.GetTransform(), {3, 3, 3}, 1.0f);
  part.GetTransform().SetLocalScale({2, 2, 2});  // after building, before the update
  // From 2 to 3 the middle is 2.5. Had the start been read when the tween was built, the scale
  // would go from 1 to 3 and be 2 here.
  RunUntil(0.5);
  ExpectNear(part.GetTransform().LocalScale(), {2.5f, 2.5f, 2.5f});
}

TEST_F(TweenTest, AddModeTurnsAboutTheObjectsOwnAxesFromItsRotationAtTheStart) {
  core::SceneObject& part = MakeObject();
  const Quat start = Quat::Euler(0, 90, 0);  // own z axis now points along world x
  part.GetTransform().SetLocalRotation(start);
  // 360 degrees over 2 s is 180 degrees a second, so the checks at 0.5, 1 and 2 s expect 90, 180
  // and a full turn. As a plain rotation the full turn equals no turn, which is why the checks on
  // the way are needed.
  tweens.RotateLocal(part.GetTransform(), {0, 0, 360}, 2.0f, RotateMode::AddEuler);

  RunUntil(0.5);
  ExpectSameRotation(part.GetTransform().LocalRotation(), start * Quat::AngleAxis(90, Vec3::Forward()));
  ExpectNear(part.GetTransform().Forward(), {1, 0, 0});  // turning about its own forward keeps it
  RunUntil(1.0);  // half of a full turn is not the identity of a shortest-way blend
  ExpectSameRotation(part.GetTransform().LocalRotation(), start * Quat::AngleAxis(180, Vec3::Forward()));
  RunUntil(2.0);
  ExpectSameRotation(part.GetTransform().LocalRotation(), start);
}

TEST_F(TweenTest, ShortestModeTurnsToTheAnglesTheShortWay) {
  core::SceneObject& part = MakeObject();
  part.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 350));
  // The short way from 350 to 10 is 20 degrees, so its middle is at 0. The long way is 340
  // degrees, with its middle at 180.
  tweens.RotateLocal(part.GetTransform(), {0, 0, 10}, 1.0f, RotateMode::Shortest);
  RunUntil(0.5);
  ExpectSameRotation(part.GetTransform().LocalRotation(), Quat::Identity());  // through 0, not 180
  RunUntil(1.0);
  ExpectSameRotation(part.GetTransform().LocalRotation(), Quat::Euler(0, 0, 10));
}

TEST_F(TweenTest, EndlessLoopRestartsFromTheStartValue) {
  core::SceneObject& part = MakeObject();
  bool completed = false;
  Tween bounce = tweens.MoveLocal(part.GetTransform(), {1, 0, 0}, 1.0f).SetLoops(-1).OnComplete([&] { completed = true; });
  RunUntil(0.75);
  ExpectNear(part.GetTransform().LocalPosition(), {0.75f, 0, 0});
  // One play lasts 1 s, so 1.25 is a quarter into the second. Restarting from the start value
  // gives 0.25, where going on from the last value would give 1.25.
  RunUntil(1.25);
  ExpectNear(part.GetTransform().LocalPosition(), {0.25f, 0, 0});
  RunUntil(10.5);
  ExpectNear(part.GetTransform().LocalPosition(), {0.5f, 0, 0});
  EXPECT_TRUE(bounce.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, CountedLoopsCompleteOnceAtTheEndOfTheLastPlay) {
  core::SceneObject& part = MakeObject();
  int completions = 0;
  // Two plays of 0.5 s. At 0.75 s the second is half done, and at 1.0 s the part stays on the end
  // value and does not jump back for a third play.
  Tween twice = tweens.MoveLocal(part.GetTransform(), {1, 0, 0}, 0.5f).SetLoops(2).OnComplete([&] { ++completions; });
  RunUntil(0.75);
  ExpectNear(part.GetTransform().LocalPosition(), {0.5f, 0, 0});
  RunUntil(1.0);
  ExpectNear(part.GetTransform().LocalPosition(), {1, 0, 0});
  EXPECT_FALSE(twice.IsActive());
  RunUntil(2.0);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsASettingTakenWhenATweenIsMade) {
  // Compares the constant itself, because the fixture has already switched this system to linear.
  EXPECT_EQ(TweenSystem::kInitialDefaultEase, EaseType::OutQuad);
  core::SceneObject& outQuad = MakeObject("OutQuad");
  core::SceneObject& linear = MakeObject("Linear");
  tweens.SetDefaultEase(EaseType::OutQuad);
  tweens.MoveLocal(outQuad.GetTransform(), {1, 0, 0}, 1.0f);
  // Switched back before the first update, so both tweens play while the default is linear. The
  // first keeps its own ease only if it was taken when the tween was made. OutQuad at half time
  // gives 1 - 0.5 x 0.5 = 0.75.
  tweens.SetDefaultEase(EaseType::Linear);
  tweens.MoveLocal(linear.GetTransform(), {1, 0, 0}, 1.0f);
  RunUntil(0.5);
  EXPECT_NEAR(outQuad.GetTransform().LocalPosition().x, 0.75f, 1e-5f);
  EXPECT_NEAR(linear.GetTransform().LocalPosition().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, CurveEaseMapsTheTweensNormalisedTimeToProgress) {
  core::SceneObject& part = MakeObject();
  // The middle key is above 1 on purpose: progress must not be cut off at 1, or the scale at 0.5 s
  // would be 3 and not 4.
  const common::Curve overshoot({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  tweens.ScaleLocal(part.GetTransform(), {3, 3, 3}, 1.0f).SetEase(overshoot);
  RunUntil(0.5);
  ExpectNear(part.GetTransform().LocalScale(), Vec3::One() * 4.0f);  // 1 + 2 x 1.5
  RunUntil(1.0);
  ExpectNear(part.GetTransform().LocalScale(), Vec3::One() * 3.0f);
}

TEST_F(TweenTest, KillByIdStopsEveryTweenWithThatIdWithoutCompleting) {
  core::SceneObject& a = MakeObject("A");
  core::SceneObject& b = MakeObject("B");
  core::SceneObject& c = MakeObject("C");
  // Only the address of this variable matters, as a value no other id here shares. Its content is
  // not used.
  const int owner = 0;
  const TweenId mine = TweenId::Of(&owner);
  bool completed = false;
  tweens.MoveLocal(a.GetTransform(), {2, 0, 0}, 2.0f).SetId(mine).OnComplete([&] { completed = true; });
  Sequence sequence = tweens.NewSequence();  // the sequence itself has no id
  // The id is on the tween within the sequence, so the kill has to look inside sequences too.
  sequence.Append(tweens.MoveLocal(b.GetTransform(), {2, 0, 0}, 2.0f).SetId(mine));
  tweens.MoveLocal(c.GetTransform(), {2, 0, 0}, 2.0f).SetId(TweenId::Number(7));

  RunUntil(1.0);
  // The result counts the tweens stopped: one playing alone and one inside the sequence. Asking
  // again finds none, and a default id stops nothing.
  EXPECT_EQ(tweens.KillById(mine), 2);
  EXPECT_EQ(tweens.KillById(mine), 0);
  EXPECT_EQ(tweens.KillById(TweenId()), 0);
  RunUntil(3.0);
  ExpectNear(a.GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(b.GetTransform().LocalPosition(), {1, 0, 0});
  ExpectNear(c.GetTransform().LocalPosition(), {2, 0, 0});
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, OfTwoTweensOnOnePropertyTheOneMadeLaterAppliesLast) {
  core::SceneObject& part = MakeObject();
  // Both start from zero and write the same position. At 0.5 s the first alone would give y = 2
  // and the second x = 2. The result is the second's whole vector, not a mix of the two.
  tweens.MoveLocal(part.GetTransform(), {0, 4, 0}, 1.0f).SetStart(Vec3::Zero());
  tweens.MoveLocal(part.GetTransform(), {8, 0, 0}, 2.0f).SetStart(Vec3::Zero());
  RunUntil(0.5);
  ExpectNear(part.GetTransform().LocalPosition(), {2, 0, 0});
  RunUntil(1.0);  // the earlier one writes its end value first, then the later one overrides it
  ExpectNear(part.GetTransform().LocalPosition(), {4, 0, 0});
  RunUntil(2.0);
  ExpectNear(part.GetTransform().LocalPosition(), {8, 0, 0});
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenQuietly) {
  core::SceneObject& part = MakeObject();
  bool completed = false;
  Tween move = tweens.MoveLocal(part.GetTransform(), {1, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
  // One frame is played first, so the target goes away under a tween that is already running.
  world.Step();
  world.Destroy(part);
  RunUntil(2.0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, HandlesOutliveTheirSystemSafely) {
  // Declared outside the block, so the handles remain after the other world and its tween system
  // are destroyed at the closing brace.
  Tween tween;
  Sequence sequence;
  {
    core::World other;
    core::SceneObject& part = other.CreateObject("Part");
    TweenSystem& system = other.System<TweenSystem>();
    tween = system.MoveLocal(part.GetTransform(), {1, 0, 0}, 1.0f);
    sequence = system.NewSequence();
  }
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  // There is nothing to compare after these calls. The test passes if they return and the chained
  // calls still work on handles whose system is gone.
  tween.SetId(TweenId::Number(1)).Kill();
  sequence.AppendWait(1.0f).Kill();
}

// The head-size rules of the snake view: several changes asked before the sequence starts
// play one after another; a change asked while it plays is refused by the sequence (with a
// warning) and plays on its own from the next update.
class HeadScaleTest : public TweenFixture {
 protected:
  // Starts a new sequence if there is none or the last one has ended, then appends a one-second
  // scale step. The target comes from the scale at the moment of the call, not from the end of
  // steps still queued. The id goes on the tween and not on the sequence, so a tween the sequence
  // refuses can still be found by it.
  void AddHeadScale(const Vec3& change) {
    if (!headSequence.IsActive()) {
      headSequence.Kill();
      headSequence = tweens.NewSequence();
    }
    const Vec3 target = head.GetTransform().LossyScale() + change;
    headSequence.Append(tweens.ScaleLocal(head.GetTransform(), target, 1.0f).SetId(TweenId::Of(this)));
  }

  // The base fixture is constructed before this member, so the world is ready when the object is
  // made.
  core::SceneObject& head = MakeObject("Head");
  Sequence headSequence;
};

// Both calls read a scale of 1 and so aim at 1.5. The first step goes from 1 to 1.5, and the
// second has nowhere left to go: the end is 1.5, not 2.
TEST_F(HeadScaleTest, ChangesAskedBeforeTheStartPlayInTurnFromTheSameCurrentScale) {
  AddHeadScale({0.5f, 0.5f, 0.5f});
  AddHeadScale({0.5f, 0.5f, 0.5f});
  EXPECT_FLOAT_EQ(headSequence.Duration(), 2.0f);
  RunUntil(0.5);
  ExpectNear(head.GetTransform().LocalScale(), Vec3::One() * 1.25f);
  RunUntil(3.0);
  ExpectNear(head.GetTransform().LocalScale(), Vec3::One() * 1.5f);
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(HeadScaleTest, AppendAfterTheFirstUpdateIsRefusedWithAWarningAndPlaysAlone) {
  AddHeadScale({1, 1, 1});  // 1 -> 2 over a second
  RunUntil(0.5);
  ExpectNear(head.GetTransform().LocalScale(), Vec3::One() * 1.5f);

  AddHeadScale({-1, -1, -1});  // from 1.5 at this moment: 1.5 -> 0.5
  EXPECT_EQ(log.Count(core::LogLevel::Warning, "already started"), 1);
  // The refused step adds no time, so the length is still that of the first step.
  EXPECT_FLOAT_EQ(headSequence.Duration(), 1.0f);

  // Both run in the next update. The sequence was made first, so it applies first (1.75);
  // the refused tween starts from that and, applying last, wins the frame.
  const auto refused = [](float progress) { return 1.75f + (0.5f - 1.75f) * progress; };
  world.Step();
  ExpectNear(head.GetTransform().LocalScale(), Vec3::One() * refused(0.25f));
  RunUntil(1.0);  // the sequence ends; the tween on its own goes on
  EXPECT_FALSE(headSequence.IsActive());
  ExpectNear(head.GetTransform().LocalScale(), Vec3::One() * refused(0.5f));
  // The refused tween began at 0.5 s and lasts 1 s. It reaches its own target here, half a second
  // after the sequence ended.
  RunUntil(1.5);
  ExpectNear(head.GetTransform().LocalScale(), Vec3::One() * 0.5f);

  AddHeadScale({-2, -2, -2});  // an ended sequence is replaced, so this one is not refused
  EXPECT_EQ(log.Count(core::LogLevel::Warning, "already started"), 1);
  EXPECT_TRUE(headSequence.IsActive());
}

TEST_F(HeadScaleTest, KillByTheViewsIdStopsTheSequencesTweensAndTheRefusedOnes) {
  AddHeadScale({1, 1, 1});
  RunUntil(0.5);
  AddHeadScale({1, 1, 1});
  // Lets the refused tween play a frame, so both are running when the id is used.
  world.Step();
  const Vec3 reached = head.GetTransform().LocalScale();
  EXPECT_EQ(tweens.KillById(TweenId::Of(this)), 2);
  RunUntil(3.0);
  ExpectNear(head.GetTransform().LocalScale(), reached);
}

}  // namespace
}  // namespace engine::tween::testing
