// Colliders placed by their owner (Collider::PlaceAt) instead of following their transform.
#include <array>

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace coiltest {
namespace {

using common::Quat;
using common::Vec3;
using engine::core::Handle;
using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using Log = std::vector<std::string>;

class OwnerPlacedColliderTest : public PhysicsFixture {
 protected:
  // Whether a small probe at `point` finds `object`'s collider.
  bool FoundAt(const Vec3& point, const SceneObject& object) {
    std::array<Handle<Collider>, 4> buffer;
    const int count = Physics().OverlapBox(point, {0.05f, 0.05f, 0.05f}, Quat::Identity(), buffer, ~0u);
    for (int i = 0; i < count; ++i)
      if (&buffer[static_cast<std::size_t>(i)]->Object() == &object) return true;
    return false;
  }

  BoxCollider& PlacedBox(SceneObject& object) {
    auto& collider = *object.GetComponent<BoxCollider>();
    collider.SetPlacedByOwner(true);
    return collider;
  }
};

TEST_F(OwnerPlacedColliderTest, StaysWhereItsOwnerPutItWhateverItsTransformDoes) {
  auto& part = Box("Part", {1, 0, 0}, {1, 1, 1}, true);
  auto& collider = PlacedBox(part);
  // At first it is where its object was.
  EXPECT_TRUE(FoundAt({1, 0, 0}, part));

  part.GetTransform().SetPosition({10, 0, 0});
  EXPECT_TRUE(FoundAt({1, 0, 0}, part));
  EXPECT_FALSE(FoundAt({10, 0, 0}, part));

  // Placement, rotation and scale all come from the owner: half a unit turned by 45 degrees
  // and doubled reaches 1.41 along x.
  collider.PlaceAt({0, 0, 5}, Quat::AngleAxis(45.0f, Vec3::Up()), {2, 2, 2});
  EXPECT_FALSE(FoundAt({1, 0, 0}, part));
  EXPECT_TRUE(FoundAt({1.3f, 0, 5}, part));
  EXPECT_FALSE(FoundAt({1.5f, 0, 5}, part));

  // Following its transform again, it goes where the transform is now.
  collider.SetPlacedByOwner(false);
  EXPECT_TRUE(FoundAt({10, 0, 0}, part));
  part.GetTransform().SetPosition({20, 0, 0});
  EXPECT_TRUE(FoundAt({20, 0, 0}, part));
}

TEST_F(OwnerPlacedColliderTest, ASecondRegistrationStartsFromItsObjectAndKeepsTheMode) {
  auto& part = Box("Part", {0, 0, 0}, {1, 1, 1}, true);
  auto& collider = PlacedBox(part);
  part.GetTransform().SetPosition({3, 0, 0});
  collider.SetEnabled(false);
  // Placing a collider that is switched off does nothing.
  collider.PlaceAt({50, 0, 0}, Quat::Identity(), {1, 1, 1});
  collider.SetEnabled(true);
  EXPECT_TRUE(FoundAt({3, 0, 0}, part));
  EXPECT_FALSE(FoundAt({50, 0, 0}, part));

  part.GetTransform().SetPosition({6, 0, 0});
  EXPECT_TRUE(FoundAt({3, 0, 0}, part));
  collider.PlaceAt({6, 0, 0}, Quat::Identity(), {1, 1, 1});
  EXPECT_TRUE(FoundAt({6, 0, 0}, part));
}

TEST_F(OwnerPlacedColliderTest, ContactsFollowThePlacementsOfTheFrame) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
  auto& part = Box("Part", {0, 0, -3}, {0.5f, 0.5f, 0.5f}, true, 9);
  Listen(gate, "gate");
  Listen(part, "part");
  auto& collider = PlacedBox(part);

  Log all;
  for (int i = 0; i < 30; ++i) {
    const Vec3 position{0, 0, -3.0f + 0.2f * static_cast<float>(i)};
    collider.PlaceAt(position, Quat::Identity(), {1, 1, 1});
    // The transform wanders off somewhere else entirely; contacts do not follow it.
    part.GetTransform().SetPosition({100, 0, position.z});
    world.Step();
    const Log frame = TakeLog();
    all.insert(all.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(all, (Log{"gate+Part", "part+Gate", "gate-Part", "part-Gate"}));
}

}  // namespace
}  // namespace coiltest
