/*
 * Checks paths measured by distance along their points: the length, the distance nearest to a
 * given point, and the point or direction at a distance. The first tests use VertexPath alone,
 * mostly on the L-shaped kL, then on empty and repeated points. The last two go through
 * PathComponent, which gives the path in world space and takes its points from code or from JSON
 * fields.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/paths/PathComponent.h"
#include "engine/paths/PathTypes.h"
#include "engine/paths/VertexPath.h"
#include "support/ExpectVec.h"

namespace {

using common::Vec3;
using engine::paths::EndOfPath;
using engine::paths::VertexPath;

using coiltest::ExpectNear;

// An L: 10 forward along z, then 5 to the right. Length 15.
const std::vector<Vec3> kL{{0, 0, 0}, {0, 0, 10}, {5, 0, 10}};

TEST(VertexPathTest, DistancesAccumulateAlongThePoints) {
  const VertexPath path(kL);
  EXPECT_EQ(path.NumPoints(), 3);
  EXPECT_FLOAT_EQ(path.Length(), 15.0f);
  EXPECT_FLOAT_EQ(path.DistanceAtPoint(1), 10.0f);
  ExpectNear(path.GetPoint(path.NumPoints() - 1), {5, 0, 10});
  // Valid indices run from 0 to 2, so the count itself and -1 are the nearest ones that must
  // throw.
  EXPECT_THROW(path.GetPoint(3), std::out_of_range);
  EXPECT_THROW(path.GetPoint(-1), std::out_of_range);
}

TEST(VertexPathTest, ClosestDistanceProjectsOntoTheNearestStretch) {
  const VertexPath path(kL);
  struct Case {
    Vec3 point;
    float distance;
  };
  // The answer is a distance along the path, not from it. For {2, 0, 14} the second stretch is 4
  // away and the corner about 4.47, so the point projects to x = 2 there: 10 + 2 = 12. Points
  // beyond either end clamp to 0 or 15.
  const Case cases[] = {
      {{3, 0, 4}, 4.0f},       // beside the first stretch
      {{0, 2, 7}, 7.0f},       // above it
      {{-2, 0, -3}, 0.0f},     // before the start
      {{2, 0, 14}, 12.0f},     // beside the second stretch
      {{9, 0, 10}, 15.0f},     // past the end
      {{1, 0, 9}, 10.0f - 1.0f},  // inside the corner, equally near both: the earlier wins
  };
  for (const Case& c : cases)
    EXPECT_NEAR(path.GetClosestDistanceAlongPath(c.point), c.distance, 1e-4f)
        << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST(VertexPathTest, PointAtDistanceFollowsTheEndBehaviour) {
  const VertexPath path(kL);
  struct Case {
    float distance;
    EndOfPath end;
    Vec3 point;
  };
  // Loop wraps by the length: 32 - 2 * 15 = 2, and -1 + 15 = 14, which is 4 into the second
  // stretch. Stop clamps to 0 and 15. Reverse runs back from the end, so 17 becomes 30 - 17 = 13
  // and 28 becomes 2.
  const Case cases[] = {
      {4.0f, EndOfPath::Loop, {0, 0, 4}},
      {12.5f, EndOfPath::Loop, {2.5f, 0, 10}},
      {15.0f, EndOfPath::Loop, {0, 0, 0}},   // the end is the start again
      {17.0f, EndOfPath::Loop, {0, 0, 2}},   // past the end wraps to the start
      {32.0f, EndOfPath::Loop, {0, 0, 2}},   // however far
      {-1.0f, EndOfPath::Loop, {4, 0, 10}},  // and backwards from the end
      {17.0f, EndOfPath::Stop, {5, 0, 10}},
      {-3.0f, EndOfPath::Stop, {0, 0, 0}},
      {17.0f, EndOfPath::Reverse, {3, 0, 10}},
      {28.0f, EndOfPath::Reverse, {0, 0, 2}},
  };
  for (const Case& c : cases) ExpectNear(path.GetPointAtDistance(c.distance, c.end), c.point);
  ExpectNear(path.GetDirectionAtDistance(12.0f), Vec3::Right());
}

TEST(VertexPathTest, DegeneratePathsAnswerWithoutFailing) {
  const VertexPath empty;
  EXPECT_EQ(empty.GetClosestDistanceAlongPath({1, 2, 3}), 0.0f);
  ExpectNear(empty.GetPointAtDistance(5.0f), Vec3::Zero());

  const std::vector<Vec3> samePoint{{1, 1, 1}, {1, 1, 1}};
  // Two equal points give length 0, so there is nothing to wrap by: a floating-point remainder by
  // 0 would be NaN instead of the point.
  const VertexPath still(samePoint);
  EXPECT_EQ(still.Length(), 0.0f);
  ExpectNear(still.GetPointAtDistance(3.0f), {1, 1, 1});
  EXPECT_EQ(still.GetClosestDistanceAlongPath({4, 4, 4}), 0.0f);

  // The first stretch has no length and therefore no direction. At distance 0 the direction must
  // come from the stretch after it, not from normalising a zero vector.
  const std::vector<Vec3> repeated{{0, 0, 0}, {0, 0, 0}, {0, 0, 4}};
  const VertexPath stutter(repeated);
  ExpectNear(stutter.GetPointAtDistance(1.0f), {0, 0, 1});
  ExpectNear(stutter.GetDirectionAtDistance(0.0f), Vec3::Forward());
}

TEST(PathComponentTest, AuthoredPointsFollowTheObject) {
  engine::core::World world;
  auto& object = world.CreateObject("EnemyPath");
  auto& component = object.AddComponent<engine::paths::PathComponent>(kL);
  // The object moves after the component got its points, so the path has to follow later changes
  // of the transform.
  object.GetTransform().SetPosition({100, 0, 0});
  ExpectNear(component.Path().GetPoint(1), {100, 0, 10});

  object.GetTransform().SetRotation(common::Quat::AngleAxis(90.0f, Vec3::Up()));  // forward turns right
  // The quarter turn takes the local point {0, 0, 10} to {10, 0, 0}, and the object's position
  // adds 100.
  ExpectNear(component.Path().GetPoint(1), {110, 0, 0});
  EXPECT_NEAR(component.Path().GetClosestDistanceAlongPath({105, 0, 0}), 5.0f, 1e-4f);

  component.SetLocalPoints({{0, 0, 0}, {0, 0, 1}});
  EXPECT_EQ(component.Path().NumPoints(), 2);
}

TEST(PathComponentTest, ALevelAuthorsThePointsAsAList) {
  engine::assets::TypeRegistry registry;
  engine::paths::RegisterPathTypes(registry);
  const auto* type = registry.FindComponent("PathComponent");
  ASSERT_NE(type, nullptr);

  engine::core::World world;
  auto& object = world.CreateObject("EnemyPath");
  // Created without points, so the length checked at the end can only come from the fields read
  // below.
  auto& component = object.AddComponent<engine::paths::PathComponent>();
  engine::assets::ReadContext context(registry, nullptr, "Levels/Level1.json");
  engine::assets::ReadFieldsFrom(type->Fields(), type->FieldOwner(component),
                                 nlohmann::json::parse(R"({"points": [[0, 0, 0], [0, 0, 10], [5, 0, 10]]})"), context,
                                 "PathComponent");
  // Read errors are collected in the context, so they are checked before the path. A length of 15
  // then shows that all three points arrived and that the path was built from them.
  ASSERT_TRUE(context.Errors().empty());
  EXPECT_FLOAT_EQ(component.Path().Length(), 15.0f);
}

}  // namespace
