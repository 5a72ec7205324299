/*
 * Checks how transforms in a scene hierarchy turn local placements into world ones and back, when
 * versions and watchers report a change, and whether shortcuts give the same result as the plain
 * product. The fixture places a child under a turned and scaled parent, and tests build on that
 * pair. A move leaves the objects below it dirty, and reading a world value makes them clean
 * again. The watcher test therefore reads on purpose between moves, because that decides whether
 * the next move is announced.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/BitwiseEqual.h"
#include "common/Mat4.h"
#include "common/Quat.h"
#include "engine/core/World.h"
#include "support/ExpectVec.h"

namespace {

using common::Quat;
using common::Vec3;
using engine::core::SceneObject;
using engine::core::Space;
using engine::core::World;

using coiltest::ExpectNear;

struct TransformTest : ::testing::Test {
  World world;
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& child = world.CreateObject("Child", &parent);

  void SetUp() override {
    // The quarter turn about the up axis maps forward to right and right to back, and the scale
    // doubles lengths. The child's local (0, 0, 1) thus becomes an offset of (2, 0, 0) from the
    // parent, and (12, 0, 0) in the world.
    parent.GetTransform().SetLocalPlacement({10, 0, 0}, Quat::AngleAxis(90.0f, Vec3::Up()), {2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
  }
};

TEST_F(TransformTest, WorldPlacementComposesTheParentChain) {
  ExpectNear(child.GetTransform().Position(), Vec3{12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), Vec3::Right());
  ExpectNear(child.GetTransform().Right(), Vec3::Back());
  ExpectNear(child.GetTransform().LossyScale(), Vec3{2, 2, 2});
  // The point lies 2 along world z from the child, whose right axis is world back; dividing by the
  // scale of 2 gives -1 on x.
  ExpectNear(child.GetTransform().InverseTransformPoint(Vec3{12, 0, 2}), Vec3{-1, 0, 0});
  ExpectNear(child.GetTransform().WorldToLocal().MultiplyPoint3x4(child.GetTransform().Position()), Vec3::Zero());
}

TEST_F(TransformTest, APlacedOnlyChildGetsExactlyTheFullProductOfItsParentAndItsPlacement) {
  // The child has no rotation or scale of its own (the short path); its own child has both.
  SceneObject& grandchild = world.CreateObject("Grandchild", &child);
  grandchild.GetTransform().SetLocalPlacement({1, 2, 3}, Quat::AngleAxis(30.0f, Vec3::Right()), {1, 2, 1});
  const common::Mat4 expectedChild =
      parent.GetTransform().LocalToWorld() * common::Mat4::TRS({0, 0, 1}, Quat::Identity(), Vec3::One());
  EXPECT_EQ(child.GetTransform().LocalToWorld(), expectedChild);
  const common::Mat4 expectedGrandchild =
      expectedChild * common::Mat4::TRS({1, 2, 3}, grandchild.GetTransform().LocalRotation(), {1, 2, 1});
  EXPECT_EQ(grandchild.GetTransform().LocalToWorld(), expectedGrandchild);
  ExpectNear(grandchild.GetTransform().LossyScale(), Vec3{2, 4, 2});
}

// The world matrix must be the full product, bit for bit, whatever shortcut builds it: the
// rotation exactly the identity (scales of every sign, zero, infinite and NaN), a rotation
// equal to the identity but for a -0, and an ordinary one; at the root and under a parent.
TEST_F(TransformTest, TheWorldMatrixHasTheBitsOfTheFullProduct) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The second and third compare equal to the identity, since -0 equals 0, yet their bits differ,
  // so a shortcut chosen by plain comparison is put to the test too.
  const std::vector<Quat> rotations = {Quat::Identity(), Quat{-0.0f, 0.0f, 0.0f, 1.0f}, Quat{0.0f, -0.0f, -0.0f, 1.0f},
                                       Quat::AngleAxis(35.0f, Vec3{1, 2, 3})};
  const std::vector<Vec3> scales = {{2, 3, 4}, {-1, 2, -0.5f}, {0, -0.0f, 1}, {inf, -inf, 1}, {nan, 1, -nan}, {1, 1, 1}};
  // Bits are compared because == on floats fails for NaN against itself and cannot tell -0 from 0.
  const auto bitsOf = [](const common::Mat4& matrix) {
    std::array<std::uint32_t, 16> bits;
    std::memcpy(bits.data(), matrix.m.data(), sizeof bits);
    return bits;
  };
  SceneObject& root = world.CreateObject("Root");
  for (const Quat& rotation : rotations) {
    for (const Vec3& scale : scales) {
      SCOPED_TRACE(::testing::Message() << "rotation " << rotation.x << " " << rotation.y << " " << rotation.z << " "
                                        << rotation.w << ", scale " << scale.x << " " << scale.y << " " << scale.z);
      const Vec3 position{1.5f, -2.0f, 0.25f};
      root.GetTransform().SetLocalPlacement(position, rotation, scale);
      child.GetTransform().SetLocalPlacement(position, rotation, scale);
      // Read back so that the expected product uses the rotation the transform really holds,
      // whatever the setter did with the one given.
      const Quat stored = child.GetTransform().LocalRotation();
      const common::Mat4 local = common::Mat4::TRS(position, stored, scale);
      EXPECT_EQ(bitsOf(root.GetTransform().LocalToWorld()), bitsOf(local));
      // (A child with no rotation or scale of its own takes its parent's axes as they are,
      // which is compared above.)
      if (!(stored == Quat::Identity() && scale == Vec3::One())) {
        EXPECT_EQ(bitsOf(child.GetTransform().LocalToWorld()), bitsOf(parent.GetTransform().LocalToWorld() * local));
      }

      Vec3 worldPosition;
      Quat worldRotation;
      Vec3 worldScale;
      // The combined read must match the three single ones; BitwiseEqual is needed as the scales
      // include NaN and -0.
      child.GetTransform().WorldPlacement(worldPosition, worldRotation, worldScale);
      EXPECT_TRUE(common::BitwiseEqual(worldPosition, child.GetTransform().Position()));
      EXPECT_TRUE(common::BitwiseEqual(worldRotation, child.GetTransform().Rotation()));
      EXPECT_TRUE(common::BitwiseEqual(worldScale, child.GetTransform().LossyScale()));
    }
  }
}

TEST_F(TransformTest, MovingTheParentMovesTheChildAndBumpsItsVersion) {
  const unsigned before = child.GetTransform().Version();
  parent.GetTransform().SetPosition({0, 5, 0});
  EXPECT_NE(child.GetTransform().Version(), before);
  ExpectNear(child.GetTransform().Position(), Vec3{2, 5, 0});
}

// Counts notices, and refreshes what it watches on each, as the physics world does.
struct CountingWatcher final : engine::core::PlacementWatcher {
  explicit CountingWatcher(const engine::core::Transform& watched) : transform(watched) {}
  // Only counts; the read that refreshes is left to Catch, so that a test decides when the
  // transform is clean again.
  void PlacementChanged() override { ++notices; }
  // Reading the position brings the transform up to date. Without this, a further ancestor move
  // finds it dirty and gives no notice.
  void Catch() { (void)transform.Position(); }
  const engine::core::Transform& transform;
  int notices = 0;
};

TEST_F(TransformTest, WatchersHearOfEveryMoveOfTheirObjectOrItsAncestors) {
  SceneObject& grandchild = world.CreateObject("Grandchild", &child);
  CountingWatcher watcher(grandchild.GetTransform());
  grandchild.GetTransform().AddWatcher(watcher);
  grandchild.GetTransform().AddWatcher(watcher);  // a second add changes nothing
  watcher.Catch();

  grandchild.GetTransform().SetLocalPosition({0, 1, 0});
  EXPECT_EQ(watcher.notices, 1);
  watcher.Catch();
  parent.GetTransform().SetPosition({0, 5, 0});
  EXPECT_EQ(watcher.notices, 2);
  // Still dirty from the last move: the walk stops above it, and it has been told already.
  parent.GetTransform().SetPosition({0, 6, 0});
  EXPECT_EQ(watcher.notices, 2);
  watcher.Catch();
  parent.GetTransform().SetPosition({0, 7, 0});
  EXPECT_EQ(watcher.notices, 3);

  grandchild.SetLayer(4);
  // A layer change is announced as well, even with the last move still unread.
  EXPECT_EQ(watcher.notices, 4);
  watcher.Catch();
  grandchild.SetParent(&parent);
  EXPECT_EQ(watcher.notices, 5);

  grandchild.GetTransform().RemoveWatcher(watcher);
  // Cleaned first, so that silence after the next move comes from the removal and not from a
  // transform that was still dirty.
  watcher.Catch();
  grandchild.GetTransform().SetLocalPosition({0, 2, 0});
  EXPECT_EQ(watcher.notices, 5);
}

// A lazy follower and an ordinary sibling with the same placement, read after every step of
// a script of moves: they must answer alike, bit for bit, and both versions must move exactly
// when a read would see something new.
TEST_F(TransformTest, ALazyFollowerAnswersEveryReadAsAnOrdinaryChild) {
  SceneObject& grandparent = world.CreateObject("Grandparent");
  parent.SetParent(&grandparent);
  SceneObject& lazy = world.CreateObject("Lazy", &parent);
  lazy.GetTransform().SetFollowsParentLazily(true);
  // The same local position SetUp gave the child, so the two differ only in the lazy flag.
  lazy.GetTransform().SetLocalPosition({0, 0, 1});
  engine::core::Transform& ordinary = child.GetTransform();
  engine::core::Transform& follower = lazy.GetTransform();
  // Added and removed by two of the steps below. Later moves must leave its count at the 1 it got
  // between them.
  CountingWatcher watcher(follower);

  struct Step {
    const char* what;
    std::function<void()> act;
    bool read;  // whether the two are compared after this step
  };
  // The steps build on each other, so their order matters. An unread step leaves its move pending,
  // and the next comparison covers both moves at once.
  const std::vector<Step> steps = {
      {"parent moves", [&] { parent.GetTransform().SetPosition({1, 2, 3}); }, true},
      {"parent moves twice unread", [&] { parent.GetTransform().Translate({0, 1, 0}); }, false},
      {"", [&] { parent.GetTransform().Rotate({0, 30, 0}); }, true},
      {"grandparent moves", [&] { grandparent.GetTransform().SetLocalPlacement({5, 0, 0}, Quat::AngleAxis(20, Vec3::Right()), {1, 3, 1}); }, true},
      {"nothing moves", [] {}, true},
      {"both placed anew", [&] { ordinary.SetLocalPosition({2, 0, 0}); follower.SetLocalPosition({2, 0, 0}); }, true},
      {"a watcher comes", [&] { follower.AddWatcher(watcher); watcher.Catch(); parent.GetTransform().SetPosition({0, 0, 9}); }, true},
      {"the watcher goes", [&] { follower.RemoveWatcher(watcher); grandparent.GetTransform().SetPosition({0, 1, 0}); }, true},
      {"a child comes", [&] { (void)world.CreateObject("Below", &lazy).GetTransform().Position(); parent.GetTransform().SetPosition({4, 4, 4}); }, true},
      {"reparented", [&] { lazy.SetParent(&grandparent, false); child.SetParent(&grandparent, false); }, true},
      {"the new parent moves", [&] { grandparent.GetTransform().SetPosition({-3, 0, 0}); }, true},
  };
  unsigned ordinaryVersion = ordinary.Version();
  unsigned followerVersion = follower.Version();
  for (const Step& step : steps) {
    step.act();
    if (!step.read) continue;
    SCOPED_TRACE(step.what);
    EXPECT_EQ(follower.LocalToWorld(), ordinary.LocalToWorld());
    EXPECT_EQ(follower.Rotation(), ordinary.Rotation());
    EXPECT_EQ(follower.LossyScale(), ordinary.LossyScale());
    EXPECT_EQ(follower.WorldToLocal(), ordinary.WorldToLocal());
    // The two counters may hold different numbers; what must agree is whether each has changed
    // since the last comparison. When nothing moves, both must stay.
    EXPECT_EQ(follower.Version() != followerVersion, ordinary.Version() != ordinaryVersion);
    ordinaryVersion = ordinary.Version();
    followerVersion = follower.Version();
  }
  // With a watcher it heard of the parent's move like any transform.
  EXPECT_EQ(watcher.notices, 1);
}

TEST_F(TransformTest, SettingWorldValuesSolvesForTheLocalOnes) {
  child.GetTransform().SetPosition({10, 0, 4});
  // From the parent the target is 4 along world z, which is its left; undoing the scale of 2 gives
  // -2 on x.
  ExpectNear(child.GetTransform().LocalPosition(), Vec3{-2, 0, 0});
  // The local rotation has to undo the parent's quarter turn for the world one to be the identity.
  child.GetTransform().SetRotation(Quat::Identity());
  ExpectNear(child.GetTransform().Forward(), Vec3::Forward());
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPlacement) {
  SceneObject& other = world.CreateObject("Other");
  other.GetTransform().SetPosition({0, 0, 100});
  child.SetParent(&other, true);
  ExpectNear(child.GetTransform().Position(), Vec3{12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), Vec3::Right());
  ExpectNear(child.GetTransform().LossyScale(), Vec3{2, 2, 2});
  const Vec3 localUnderOther = child.GetTransform().LocalPosition();
  // The new parent is neither turned nor scaled, so the local position is the world one less (0,
  // 0, 100).
  ExpectNear(localUnderOther, Vec3{12, 0, -100});
  child.SetParent(&parent, false);  // the local values stay, so the world placement changes
  ExpectNear(child.GetTransform().LocalPosition(), localUnderOther);
  ExpectNear(child.GetTransform().Position(), parent.GetTransform().TransformPoint(localUnderOther));
}

TEST_F(TransformTest, TranslateAndRotateUseTheObjectsOwnAxesByDefault) {
  SceneObject& o = world.CreateObject("Free");
  o.GetTransform().SetRotation(Quat::AngleAxis(90.0f, Vec3::Up()));
  o.GetTransform().Translate(Vec3::Forward());
  // After the quarter turn the object's forward is world right; the next call adds world forward
  // instead, giving (1, 0, 1).
  ExpectNear(o.GetTransform().Position(), Vec3::Right());
  o.GetTransform().Translate(Vec3::Forward(), Space::World);
  ExpectNear(o.GetTransform().Position(), Vec3{1, 0, 1});
  o.GetTransform().Rotate(Vec3{0, -90, 0});
  ExpectNear(o.GetTransform().Forward(), Vec3::Forward());
  o.GetTransform().LookAt(Vec3{1, 0, -5});
  // The target shares x and y with the object at (1, 0, 1) and lies 6 behind it.
  ExpectNear(o.GetTransform().Forward(), Vec3::Back());
}

}  // namespace
