#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace coiltest {
namespace {

using common::LayerMask;
using common::MaskOfLayer;
using common::Quat;
using common::Vec3;
using engine::core::Handle;
using engine::physics::Collider;
using engine::physics::TriggerRule;

constexpr LayerMask kAll = ~LayerMask{0};

class OverlapBoxTest : public PhysicsFixture {
 protected:
  int Overlap(const Vec3& centre, const Vec3& half, const Quat& orientation, std::span<Handle<Collider>> out,
              LayerMask mask = kAll, TriggerRule rule = TriggerRule::Global) {
    return Physics().OverlapBox(centre, half, orientation, out, mask, rule);
  }
};

TEST_F(OverlapBoxTest, OrientationDecidesWhatTheBoxReaches) {
  // A long thin query box along x misses a box sitting diagonally off its axis, until it is
  // turned by 45 degrees about up.
  auto& target = Box("Target", {2, 0, 2}, {0.5f, 0.5f, 0.5f}, false);
  std::array<Handle<Collider>, 1> buffer;
  EXPECT_EQ(Overlap({0, 0, 0}, {3, 0.1f, 0.1f}, Quat::Identity(), buffer), 0);
  ASSERT_EQ(Overlap({0, 0, 0}, {3, 0.1f, 0.1f}, Quat::AngleAxis(-45.0f, Vec3::Up()), buffer), 1);
  EXPECT_EQ(&buffer[0]->Object(), &target);

  // The target turned instead: its corner reaches the unturned query box.
  target.GetTransform().SetPosition({0, 0, 0.4f});
  EXPECT_EQ(Overlap({0, 0, 0}, {3, 0.1f, 0.1f}, Quat::Identity(), buffer), 0);
  target.GetTransform().SetRotation(Quat::AngleAxis(45.0f, Vec3::Up()));
  EXPECT_EQ(Overlap({0, 0, 0}, {3, 0.1f, 0.1f}, Quat::Identity(), buffer), 1);
}

TEST_F(OverlapBoxTest, QueriesSeeMovesOfAncestorsAndLayerChangesWithoutAFrame) {
  auto& root = world.CreateObject("Root");
  auto& arm = world.CreateObject("Arm", &root);
  auto& hand = Box("Hand", {0, 0, 0}, {1, 1, 1}, false, 3, &arm);
  std::array<Handle<Collider>, 2> buffer;
  ASSERT_EQ(Overlap({0, 0, 0}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer), 1);

  // Moved twice between queries: the second move finds the hand still waiting to be synced.
  root.GetTransform().SetPosition({5, 0, 0});
  arm.GetTransform().SetLocalPosition({0, 0, 5});
  EXPECT_EQ(Overlap({0, 0, 0}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer), 0);
  ASSERT_EQ(Overlap({5, 0, 5}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer), 1);
  root.GetTransform().SetPosition({-5, 0, 0});
  EXPECT_EQ(Overlap({-5, 0, 5}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer), 1);

  hand.SetLayer(4);
  EXPECT_EQ(Overlap({-5, 0, 5}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer, MaskOfLayer(3)), 0);
  EXPECT_EQ(Overlap({-5, 0, 5}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer, MaskOfLayer(4)), 1);
  // Moved, then given another layer: a query of only the new layer finds it where it is now.
  hand.GetTransform().SetPosition({-5, 0, 9});
  hand.SetLayer(5);
  EXPECT_EQ(Overlap({-5, 0, 9}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer, MaskOfLayer(5)), 1);
  EXPECT_EQ(Overlap({-5, 0, 9}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer, MaskOfLayer(4)), 0);

  // Grown and made a trigger: both count at once.
  auto& handBox = *hand.GetComponent<engine::physics::BoxCollider>();
  handBox.SetSize({3, 3, 3});
  EXPECT_EQ(Overlap({-5, 0, 10.3f}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer, MaskOfLayer(5)), 1);
  handBox.SetTrigger(true);
  EXPECT_EQ(Overlap({-5, 0, 10.3f}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer, MaskOfLayer(5), TriggerRule::Ignore), 0);

  // Moved after it was switched off and on again: watched again from the new registration.
  hand.GetComponent<engine::physics::BoxCollider>()->SetEnabled(false);
  hand.GetComponent<engine::physics::BoxCollider>()->SetEnabled(true);
  hand.SetLayer(3);
  hand.GetTransform().SetPosition({20, 0, 0});
  EXPECT_EQ(Overlap({20, 0, 0}, {0.2f, 0.2f, 0.2f}, Quat::Identity(), buffer), 1);
}

TEST_F(OverlapBoxTest, MasksAndTriggerRules) {
  Box("Part", {0, 0, 0}, {1, 1, 1}, true, 9);
  Box("Wall", {0.5f, 0, 0}, {1, 1, 1}, false, 8);
  struct Case {
    LayerMask mask;
    TriggerRule rule;
    int expected;
  };
  const Case cases[] = {
      {kAll, TriggerRule::Global, 2},        {kAll, TriggerRule::Ignore, 1},
      {MaskOfLayer(9), TriggerRule::Include, 1}, {MaskOfLayer(9), TriggerRule::Ignore, 0},
      {MaskOfLayer(8), TriggerRule::Include, 1}, {MaskOfLayer(3), TriggerRule::Include, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask " + std::to_string(c.mask) + ", rule " + std::to_string(static_cast<int>(c.rule)));
    std::array<Handle<Collider>, 4> buffer;
    EXPECT_EQ(Overlap({0, 0, 0}, {0.3f, 0.3f, 0.3f}, Quat::Identity(), buffer, c.mask, c.rule), c.expected);
  }
}

TEST_F(OverlapBoxTest, FullBufferStopsAtItsLengthAndLaterSlotsKeepTheirContent) {
  for (int i = 0; i < 5; ++i) Box("Item" + std::to_string(i), {static_cast<float>(i) * 0.1f, 0, 0}, {1, 1, 1}, true);
  auto& leftover = Box("Leftover", {100, 0, 0}, {1, 1, 1}, false);
  const Handle<Collider> old = leftover.GetComponent<Collider>();

  // The first three to register, whatever shape the broadphase trees took as they moved.
  for (int i = 4; i >= 0; --i)
    world.FindObject("Item" + std::to_string(i))->GetTransform().SetPosition({static_cast<float>(4 - i) * 0.1f, 0, 0});
  std::array<Handle<Collider>, 3> small;
  EXPECT_EQ(Overlap({0, 0, 0}, {1, 1, 1}, Quat::Identity(), small), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(small[static_cast<std::size_t>(i)].Get(), nullptr);
    EXPECT_EQ(small[static_cast<std::size_t>(i)]->Object().Name(), "Item" + std::to_string(i));
  }

  // Two hits in a buffer of four: slots 2 and 3 still hold what they held.
  std::array<Handle<Collider>, 4> large{old, old, old, old};
  EXPECT_EQ(Overlap({-0.55f, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), large), 1);
  EXPECT_NE(large[0], old);
  EXPECT_EQ(large[1], old);
  EXPECT_EQ(large[2], old);
  EXPECT_EQ(large[3], old);
  EXPECT_EQ(Overlap({50, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), large), 0);
  EXPECT_EQ(large[3], old);
}

TEST_F(OverlapBoxTest, OnlyRealOverlapCountsNotBoundingBoxes) {
  // The query box's corner region reaches into the sphere's bounding box but not the sphere.
  auto& ball = world.CreateObject("Ball");
  ball.AddComponent<engine::physics::SphereCollider>(1.0f);
  std::array<Handle<Collider>, 1> buffer;
  EXPECT_EQ(Overlap({1.2f, 1.2f, 0}, {0.3f, 0.3f, 0.3f}, Quat::Identity(), buffer), 0);
  EXPECT_EQ(Overlap({1.0f, 0.0f, 0}, {0.3f, 0.3f, 0.3f}, Quat::Identity(), buffer), 1);
  // Faces touching exactly count as overlapping.
  Box("Flush", {0, 0, 10}, {1, 1, 1}, false);
  EXPECT_EQ(Overlap({0, 0, 11}, {0.5f, 0.5f, 0.5f}, Quat::Identity(), buffer), 1);
}

TEST_F(OverlapBoxTest, BufferSlotsReadAsAbsentOnceTheirColliderIsDestroyed) {
  auto& item = Box("Item", {0, 0, 0}, {1, 1, 1}, true);
  std::array<Handle<Collider>, 1> buffer;
  ASSERT_EQ(Overlap({0, 0, 0}, {1, 1, 1}, Quat::Identity(), buffer), 1);
  world.Destroy(item);
  EXPECT_EQ(Overlap({0, 0, 0}, {1, 1, 1}, Quat::Identity(), buffer), 0);
  world.Step();
  EXPECT_EQ(buffer[0].Get(), nullptr);
}

TEST_F(OverlapBoxTest, MeshCollidersCountWhereTheirTrianglesAre) {
  // A wedge 2 wide and 4 long rising to 2 at its far end: its slope is 1 high over its middle.
  auto& ramp = world.CreateObject("Ramp");
  ramp.SetLayer(10);
  ramp.AddComponent<engine::physics::MeshCollider>(engine::physics::CollisionMesh::Ramp(2.0f, 4.0f, 2.0f));
  Box("Marker", {5, 0, 0}, {1, 1, 1}, false);
  std::array<Handle<Collider>, 2> buffer;
  const Vec3 half{0.2f, 0.2f, 0.2f};
  // Through the slope, then within the ramp's bounds but above its slope, then through it
  // again: each query is tested at its own placement, whatever the one before it was.
  EXPECT_EQ(Overlap({0, 1.0f, 0}, half, Quat::Identity(), buffer), 1);
  EXPECT_EQ(Overlap({0, 1.6f, 0}, half, Quat::Identity(), buffer), 0);
  EXPECT_EQ(Overlap({5, 0, 0}, half, Quat::Identity(), buffer), 1);
  EXPECT_EQ(Overlap({0, 1.6f, 1.0f}, half, Quat::Identity(), buffer), 1);
  EXPECT_EQ(&buffer[0]->Object(), &ramp);
  // A box long along z and tilted with the slope lies just above it; untilted, it cuts it.
  const Quat alongSlope = Quat::AngleAxis(-26.565f, Vec3::Right());
  EXPECT_EQ(Overlap({0, 1.35f, 0}, {0.2f, 0.1f, 1.5f}, alongSlope, buffer), 0);
  EXPECT_EQ(Overlap({0, 1.35f, 0}, {0.2f, 0.1f, 1.5f}, Quat::Identity(), buffer), 1);
}

// A query over layers with few colliders looks through their lists; over many, it walks the
// broadphase trees. Both must find the same colliders in the same order: a sparse layer's
// colliders are mixed in among a crowded layer's, and every answer of the sparse mask alone
// must be the crowded mask's answer without the crowded layer, also after colliders changed
// layer, were switched off, destroyed or moved.
TEST_F(OverlapBoxTest, FewCollidersOfALayerAnswerAsTheTreesDo) {
  constexpr int kSparse = 2;
  constexpr int kCrowded = 3;
  std::vector<engine::core::SceneObject*> objects;
  for (int i = 0; i < 90; ++i) {
    const float angle = 0.7f * static_cast<float>(i);
    const Vec3 position{3.0f * std::sin(angle), 0.3f * static_cast<float>(i % 4), 0.25f * static_cast<float>(i)};
    const int layer = i % 8 == 0 ? kSparse : kCrowded;
    engine::core::SceneObject* object = nullptr;
    if (i % 5 == 1) {
      object = &world.CreateObject("Ball" + std::to_string(i));
      object->SetLayer(layer);
      object->GetTransform().SetPosition(position);
      object->AddComponent<engine::physics::SphereCollider>(0.4f, i % 3 == 0);
    } else {
      object = &Box("Box" + std::to_string(i), position, {0.8f, 0.6f, 1.2f}, i % 3 == 0, layer);
      object->GetTransform().SetRotation(Quat::AngleAxis(11.0f * static_cast<float>(i), Vec3::Up()));
    }
    objects.push_back(object);
  }

  const auto names = [&](LayerMask mask, const Vec3& centre, const Quat& orientation) {
    std::array<Handle<Collider>, 100> buffer;
    const int count = Overlap(centre, {1.5f, 0.5f, 2.0f}, orientation, buffer, mask, TriggerRule::Include);
    std::vector<std::string> found;
    for (int i = 0; i < count; ++i) {
      const Collider& collider = *buffer[static_cast<std::size_t>(i)];
      if (collider.Layer() == kSparse) found.push_back(collider.Object().Name());
    }
    return found;
  };
  int sparseHits = 0;
  const auto compareAlongTheRow = [&] {
    for (int probe = 0; probe < 48; ++probe) {
      const Vec3 centre{2.0f * std::cos(0.5f * static_cast<float>(probe)), 0.2f, 0.5f * static_cast<float>(probe)};
      const Quat orientation = Quat::AngleAxis(17.0f * static_cast<float>(probe), Vec3::Up());
      SCOPED_TRACE("probe " + std::to_string(probe));
      const std::vector<std::string> scanned = names(MaskOfLayer(kSparse), centre, orientation);
      EXPECT_EQ(scanned, names(MaskOfLayer(kSparse) | MaskOfLayer(kCrowded), centre, orientation));
      sparseHits += static_cast<int>(scanned.size());
    }
  };
  compareAlongTheRow();
  for (int i = 3; i < 90; i += 10) objects[static_cast<std::size_t>(i)]->SetLayer(kSparse);
  compareAlongTheRow();
  objects[16]->GetComponent<Collider>()->SetEnabled(false);
  world.Destroy(*objects[24]);
  world.Destroy(*objects[13]);
  for (int i = 0; i < 90; i += 7) objects[static_cast<std::size_t>(i)]->GetTransform().SetPosition({0, 0, 11.0f});
  compareAlongTheRow();
  world.Step();
  compareAlongTheRow();
  // The probes meet the sparse layer often enough for the comparison to mean something.
  EXPECT_GT(sparseHits, 40);
}

}  // namespace
}  // namespace coiltest
