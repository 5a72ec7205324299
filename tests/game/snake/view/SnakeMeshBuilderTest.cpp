#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/BitwiseEqual.h"
#include "common/MathRules.h"
#include "common/Quat.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "game/snake/view/SnakeMeshBuilder.h"
#include "support/ExpectVec.h"

namespace {

using common::Vec2;
using common::Vec3;
using game::snake::model::SnakeNode;
using game::snake::view::SnakeMeshBuilder;

void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = 1e-5f) {
  coiltest::ExpectNear(actual, expected, tolerance);
}

// A straight chain along -z from the origin (the head), one unit apart.
std::vector<SnakeNode> StraightChain(int count) {
  std::vector<SnakeNode> nodes;
  for (int i = 0; i < count; ++i) {
    SnakeNode node(Vec3{0.0f, 0.0f, -static_cast<float>(i)});
    node.NodeLength = static_cast<float>(i);
    nodes.push_back(node);
  }
  return nodes;
}

struct MeshBuilderTest : ::testing::Test {
  engine::core::World world;
  engine::core::SceneObject& snake = world.CreateObject("Snake");

  // Diameter 2, so the ring radius at thickness 1 is 1.
  SnakeMeshBuilder Builder(int verticesInNode, float textureRation = 2.0f) {
    return SnakeMeshBuilder(verticesInNode, textureRation, 2.0f, 1.0f, snake);
  }
};

TEST_F(MeshBuilderTest, OneNodeIsARingClosedByAFan) {
  SnakeMeshBuilder builder = Builder(8);
  const auto out = builder.BuildMesh(StraightChain(1));
  EXPECT_EQ(out.vertices.size(), 9u);
  EXPECT_EQ(out.uv.size(), 9u);
  const std::vector<int> expected{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7};
  EXPECT_EQ(std::vector<int>(out.triangles.begin(), out.triangles.end()), expected);
}

TEST_F(MeshBuilderTest, TwoNodesOfFourPointsGiveTheExactTriangleList) {
  SnakeMeshBuilder builder = Builder(4);
  const auto out = builder.BuildMesh(StraightChain(2));
  ASSERT_EQ(out.vertices.size(), 10u);
  const std::vector<int> expected{0, 1, 5, 1, 6, 5, 1, 2, 6, 2, 7, 6, 2, 3, 7, 3, 8, 7,
                                  3, 4, 8, 4, 9, 8, 5, 6, 7, 5, 7, 8};
  EXPECT_EQ(std::vector<int>(out.triangles.begin(), out.triangles.end()), expected);
}

TEST_F(MeshBuilderTest, AUnitNodeHasTheUnitRingAboveItAndUsFromZeroToOne) {
  SnakeMeshBuilder builder = Builder(4);
  const auto out = builder.BuildMesh(StraightChain(1));
  const Vec3 ring[] = {{0, 2, 0}, {1, 1, 0}, {0, 0, 0}, {-1, 1, 0}, {0, 2, 0}};
  const float us[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (std::size_t k = 0; k < 5; ++k) {
    ExpectNear(out.vertices[k], ring[k]);
    EXPECT_FLOAT_EQ(out.uv[k].x, us[k]);
    EXPECT_FLOAT_EQ(out.uv[k].y, 1.0f);
  }
}

TEST_F(MeshBuilderTest, TheTextureVFallsByOnePerPeriodOfNodeLength) {
  SnakeMeshBuilder builder = Builder(4, 2.0f);
  EXPECT_FLOAT_EQ(builder.NodeCircleLength(), 6.2831855f);
  EXPECT_FLOAT_EQ(builder.TextureTailPeriod(), common::kPi);
  std::vector<SnakeNode> nodes = StraightChain(2);
  nodes[1].NodeLength = common::kPi;
  const auto out = builder.BuildMesh(nodes);
  EXPECT_NEAR(out.uv[5].y, 0.0f, 1e-6f);
}

TEST_F(MeshBuilderTest, ABulgeWidensTheRingAndLiftsItsCentreWithTheNodeOnItsUnderside) {
  SnakeMeshBuilder builder = Builder(4);
  std::vector<SnakeNode> nodes = StraightChain(1);
  nodes[0].EffectNodeScale = 1.5f;
  const auto out = builder.BuildMesh(nodes);
  ExpectNear(out.vertices[0], Vec3{0, 3, 0});
  ExpectNear(out.vertices[1], Vec3{1.5f, 1.5f, 0});
  ExpectNear(out.vertices[2], Vec3{0, 0, 0});
}

TEST_F(MeshBuilderTest, VerticesAreInTheSnakesLocalSpaceWithRingsInWorldOrientation) {
  snake.GetTransform().SetPositionAndRotation({5, 0, 0}, common::Quat::AngleAxis(90.0f, Vec3::Up()));
  SnakeMeshBuilder builder = Builder(4);
  std::vector<SnakeNode> nodes = StraightChain(1);
  nodes[0].Position = {5, 0, 2};
  const auto out = builder.BuildMesh(nodes);
  // The node sits at local (-2, 0, 0); its ring is not turned by the snake's rotation.
  ExpectNear(out.vertices[2], Vec3{-2, 0, 0});
  ExpectNear(out.vertices[1], Vec3{-1, 1, 0});
}

TEST_F(MeshBuilderTest, EveryTriangleWithAreaFacesOutOfABentTube) {
  SnakeMeshBuilder builder = Builder(8);
  // A chain bending from running along +z to running along +x.
  std::vector<SnakeNode> nodes;
  const Vec3 positions[] = {{4, 0, 4}, {3, 0, 4}, {2, 0, 3.5f}, {1.2f, 0, 2.7f}, {0.5f, 0, 1.7f}, {0, 0, 0.8f}, {0, 0, 0}};
  for (std::size_t i = 0; i < std::size(positions); ++i) {
    SnakeNode node(positions[i]);
    node.Direction = i == 0 ? Vec3::Right() : common::Normalize(positions[i - 1] - positions[i]);
    nodes.push_back(node);
  }
  const auto out = builder.BuildMesh(nodes);
  const int n = builder.PointsPerRing();
  int checked = 0;
  for (std::size_t t = 0; t + 2 < out.triangles.size(); t += 3) {
    const Vec3 a = out.vertices[static_cast<std::size_t>(out.triangles[t])];
    const Vec3 b = out.vertices[static_cast<std::size_t>(out.triangles[t + 1])];
    const Vec3 c = out.vertices[static_cast<std::size_t>(out.triangles[t + 2])];
    const Vec3 normal = common::Cross(b - a, c - a);
    if (normal.Magnitude() < 1e-6f) continue;  // the seam quads
    const int ring = out.triangles[t] / n;
    const bool isCap = out.triangles[t] == static_cast<int>(nodes.size() - 1) * n &&
                       out.triangles[t + 1] / n == ring && out.triangles[t + 2] / n == ring;
    const SnakeNode& node = nodes[static_cast<std::size_t>(ring)];
    const auto ringCentre = [&](std::size_t i) {
      const SnakeNode& r = nodes[std::min(i, nodes.size() - 1)];
      return r.Position + common::Quat::FromToRotation(Vec3::Forward(), r.Direction) * Vec3{0, 1, 0};
    };
    const Vec3 axisPoint = (ringCentre(static_cast<std::size_t>(ring)) + ringCentre(static_cast<std::size_t>(ring) + 1)) / 2.0f;
    const Vec3 centroid = (a + b + c) / 3.0f;
    if (isCap) {
      EXPECT_LT(common::Dot(normal, node.Direction), 0.0f) << "cap triangle " << t / 3;
    } else {
      EXPECT_GT(common::Dot(normal, centroid - axisPoint), 0.0f) << "triangle " << t / 3;
    }
    ++checked;
  }
  EXPECT_GT(checked, 80);
}

TEST_F(MeshBuilderTest, NoNodesBuildNothingAndAZeroDirectionKeepsTheRingUpright) {
  SnakeMeshBuilder builder = Builder(4);
  const auto empty = builder.BuildMesh({});
  EXPECT_TRUE(empty.vertices.empty());
  EXPECT_TRUE(empty.uv.empty());
  EXPECT_TRUE(empty.triangles.empty());

  std::vector<SnakeNode> nodes = StraightChain(1);
  nodes[0].Direction = Vec3::Zero();
  const auto out = builder.BuildMesh(nodes);
  ExpectNear(out.vertices[0], Vec3{0, 2, 0});
}

TEST_F(MeshBuilderTest, TheBoundsGatheredWhileBuildingAreThoseOfTheVertices) {
  snake.GetTransform().SetPositionAndRotation({5, -1, 2}, common::Quat::AngleAxis(30.0f, Vec3::Up()));
  SnakeMeshBuilder builder = Builder(7);
  // A chain winding in all three axes, thickening and thinning, so every side of the box is
  // set by a different ring.
  std::vector<SnakeNode> nodes;
  for (int i = 0; i < 40; ++i) {
    const float t = 0.4f * static_cast<float>(i);
    SnakeNode node(Vec3{3.0f * std::sin(t), std::cos(1.3f * t), -t});
    node.NodeScale = 1.0f + 0.5f * std::sin(0.7f * t);
    if (i > 0) node.Direction = common::Normalize(nodes.back().Position - node.Position);
    nodes.push_back(node);
  }
  nodes[7].Direction = Vec3::Zero();
  nodes[9].Direction = Vec3::Back();
  const auto out = builder.BuildMesh(nodes);
  engine::render::Mesh mesh;
  mesh.SetVertices(out.vertices);
  mesh.RecalculateBounds();
  EXPECT_EQ(out.bounds, mesh.GetBounds());

  EXPECT_EQ(builder.BuildMesh({}).bounds, engine::render::Bounds{});
  const auto one = builder.BuildMesh(StraightChain(1));
  mesh.SetVertices(one.vertices);
  mesh.RecalculateBounds();
  EXPECT_EQ(one.bounds, mesh.GetBounds());
}

TEST_F(MeshBuilderTest, TextureCoordinatesKeptFromTheLastBuildAreThoseOfAFreshBuild) {
  SnakeMeshBuilder builder = Builder(5);
  const auto expectAsFresh = [&](const std::vector<SnakeNode>& nodes) {
    const auto out = builder.BuildMesh(nodes);
    SnakeMeshBuilder freshBuilder = Builder(5);
    const auto fresh = freshBuilder.BuildMesh(nodes);
    EXPECT_EQ(std::vector<Vec2>(out.uv.begin(), out.uv.end()), std::vector<Vec2>(fresh.uv.begin(), fresh.uv.end()));
    return out.uvVersion;
  };
  std::vector<SnakeNode> nodes = StraightChain(6);
  const unsigned first = expectAsFresh(nodes);
  nodes[0].Position.x = 0.5f;  // moved, same distances: the coordinates stay
  EXPECT_EQ(expectAsFresh(nodes), first);
  nodes[3].NodeLength = 2.75f;  // one ring's v changes
  const unsigned moved = expectAsFresh(nodes);
  EXPECT_NE(moved, first);
  // Longer and shorter chains whose remaining nodes keep their v's still rewrite everything.
  EXPECT_NE(expectAsFresh(StraightChain(9)), moved);
  expectAsFresh(StraightChain(2));
  expectAsFresh(StraightChain(7));
}

TEST_F(MeshBuilderTest, VerticesWrittenToTheCallersStorageAreThoseOfTheBuildersOwn) {
  SnakeMeshBuilder builder = Builder(6);
  std::vector<SnakeNode> nodes = StraightChain(5);
  nodes[2].Direction = common::Normalize(Vec3{1, 1, 1});
  nodes[3].NodeScale = 2.0f;
  const auto own = builder.BuildMesh(nodes);
  const std::vector<Vec3> expected(own.vertices.begin(), own.vertices.end());
  std::vector<Vec3> storage(static_cast<std::size_t>(builder.VertexCount(nodes.size())));
  const auto out = builder.BuildMesh(nodes, storage);
  EXPECT_EQ(out.vertices.data(), storage.data());
  EXPECT_EQ(storage, expected);
  EXPECT_EQ(out.triangles.size(), own.triangles.size());
  EXPECT_EQ(out.bounds, own.bounds);

  storage.pop_back();
  EXPECT_THROW(builder.BuildMesh(nodes, storage), std::invalid_argument);
}

TEST_F(MeshBuilderTest, RingsAreKeptOnlyWhereTheStorageHoldsTheLastBuildAndTheyDidNotMove) {
  SnakeMeshBuilder builder = Builder(6);
  std::vector<SnakeNode> nodes = StraightChain(5);
  const auto expectAsFresh = [&](std::span<const Vec3> vertices) {
    SnakeMeshBuilder freshBuilder = Builder(6);
    const auto fresh = freshBuilder.BuildMesh(nodes);
    EXPECT_TRUE(std::ranges::equal(vertices, fresh.vertices));
  };
  const std::size_t count = static_cast<std::size_t>(builder.VertexCount(nodes.size()));
  std::vector<Vec3> first(count);
  std::vector<Vec3> second(count);
  builder.BuildMesh(nodes, first, true);
  expectAsFresh(first);
  nodes[3].Position.y = 0.5f;
  builder.BuildMesh(nodes, first, true);  // only ring 3 is written again
  expectAsFresh(first);
  // The last build went to other storage: everything is written, whatever the caller says.
  second.assign(count, Vec3{7, 7, 7});
  builder.BuildMesh(nodes, second, true);
  expectAsFresh(second);
  std::fill(first.begin(), first.end(), Vec3{7, 7, 7});
  builder.BuildMesh(nodes, first, true);
  expectAsFresh(first);
  // The caller says the storage was changed: everything is written.
  std::fill(first.begin(), first.end(), Vec3{7, 7, 7});
  builder.BuildMesh(nodes, first, false);
  expectAsFresh(first);
}

// Rings of a long chain have their directions worked out several nodes at a time, those of
// a short chain (and the last few of a long one) one by one: every ring and its v must come
// out bit for bit as the same node alone gives them, for directions on every special path
// (coinciding nodes, straight backward, nearly backward, too short to normalise, not unit),
// wherever in the chain they fall.
TEST_F(MeshBuilderTest, EveryRingIsExactlyTheRingOfItsNodeAlone) {
  snake.GetTransform().SetPositionAndRotation({1, 2, -3}, common::Quat::AngleAxis(40.0f, Vec3{1, 1, 0}));
  const Vec3 directions[] = {Vec3::Forward(), Vec3::Zero(),     Vec3::Back(),           {0.0f, 0.00001f, -1.0f},
                             {1e-6f, 0, 0},   {3.0f, 4.0f, 0.0f}, {0.01f, 0.0f, -0.99995f}, common::Normalize({1, -2, 0.5f}),
                             {0, -1, 0}};
  const std::size_t count = std::size(directions);
  SnakeMeshBuilder chainBuilder = Builder(7);
  SnakeMeshBuilder aloneBuilder = Builder(7);
  const std::size_t n = static_cast<std::size_t>(chainBuilder.PointsPerRing());
  for (std::size_t shift = 0; shift < count; ++shift) {
    std::vector<SnakeNode> nodes;
    for (std::size_t i = 0; i < count; ++i) {
      SnakeNode node(Vec3{0.3f * static_cast<float>(i), std::sin(static_cast<float>(i)), -0.7f * static_cast<float>(i)});
      node.Direction = directions[(i + shift) % count];
      node.NodeLength = 0.37f * static_cast<float>(i + shift);
      node.NodeScale = 1.0f + 0.1f * static_cast<float>(i);
      nodes.push_back(node);
    }
    const auto chain = chainBuilder.BuildMesh(nodes);
    for (std::size_t i = 0; i < count; ++i) {
      const auto alone = aloneBuilder.BuildMesh(std::span(nodes).subspan(i, 1));
      for (std::size_t k = 0; k < n; ++k) {
        EXPECT_TRUE(common::BitwiseEqual(chain.vertices[i * n + k], alone.vertices[k])) << "shift " << shift << " ring " << i;
        EXPECT_TRUE(common::BitwiseEqual(chain.uv[i * n + k], alone.uv[k])) << "shift " << shift << " ring " << i;
      }
    }
  }
}

TEST_F(MeshBuilderTest, ARingNeedsAtLeastOnePoint) {
  EXPECT_THROW(Builder(0), std::out_of_range);
  SnakeMeshBuilder two = Builder(2);
  EXPECT_TRUE(two.BuildMesh(StraightChain(1)).triangles.empty());
}



// ---- normals from the rings ----

struct NormalsCase {
  const char* name;
  float bend;       // sideways swing of the body (units), over a period of 40 units of length
  float thicken;    // how much thicker the tail end is than the head (1 none)
  float bulge;      // height of the bulges travelling along it (0 none)
  int cutFrom;      // the body is built from this node on, as a cut off part is
  float degrees;    // how far the rings' normals may be from the faces' sum
  int points = 16;  // points in a ring: the game's 16, or a ring the lanes do not divide evenly
};

// A body as the game makes it (half a unit apart, diameter 1), bent,
// thickening and bulging as the case says.
std::vector<SnakeNode> BodyFor(const NormalsCase& c, int count) {
  std::vector<SnakeNode> nodes;
  for (int i = 0; i < count; ++i) {
    const float z = -0.5f * static_cast<float>(i);
    SnakeNode node(Vec3{c.bend * std::sin(z * 0.157f), 0.0f, z});
    node.NodeLength = -z;
    node.NodeScale = 1.0f + (c.thicken - 1.0f) * static_cast<float>(i) / static_cast<float>(count - 1);
    node.EffectNodeScale = 1.0f + c.bulge * std::max(0.0f, std::sin(z * 0.6f));
    if (i > 0) node.Direction = common::Normalize(nodes.back().Position - node.Position);
    nodes.push_back(node);
  }
  nodes[0].Direction = nodes[1].Direction;  // the head runs the way the body does
  return nodes;
}

float DegreesBetween(const Vec3& a, const Vec3& b) {
  return std::acos(std::clamp(common::Dot(a, b), -1.0f, 1.0f)) * 57.29578f;
}

class RingNormals : public MeshBuilderTest, public ::testing::WithParamInterface<NormalsCase> {};

// The general computation sums the faces around each vertex. Where it sees faces all round,
// the rings' normals must agree with it within the case's degrees: 2 for a body of the
// game's width bent, thickening, bulging or cut, 6 for one bent, bulging and twice as thick
// at once. They differ by how the faces between neighbouring rings follow the bend and the
// change of thickness, which grows with the radius. It is lopsided at the seam and the point either side of
// it (the seam's quads have no area), on the open head ring (faces behind it only, split
// unevenly by the quads' diagonals) and on the closed tail ring (the cap's faces); there the
// rings' normals are only required to point out of the tube.
TEST_P(RingNormals, AgreeWithTheSumOfTheFacesWithinTwoDegrees) {
  const NormalsCase& c = GetParam();
  SnakeMeshBuilder builder(c.points, 2.0f, 1.0f, 1.0f, snake);
  const std::vector<SnakeNode> body = BodyFor(c, 120);
  const std::span<const SnakeNode> nodes = std::span(body).subspan(static_cast<std::size_t>(c.cutFrom));
  const auto out = builder.BuildMesh(nodes);
  engine::render::Mesh mesh;
  mesh.SetVertices(out.vertices);
  mesh.SetTriangles(out.triangles);
  mesh.RecalculateNormals();
  const std::span<const Vec3> summed = mesh.Normals();
  std::vector<Vec3> fromRings(out.vertices.size());
  ASSERT_TRUE(builder.WriteNormals(out.build, fromRings));

  const std::size_t n = static_cast<std::size_t>(builder.PointsPerRing());
  float worst = 0.0f;
  for (std::size_t ring = 0; ring < nodes.size(); ++ring) {
    Vec3 middle;
    for (std::size_t k = 0; k + 1 < n; ++k) middle += out.vertices[ring * n + k];
    middle = middle / static_cast<float>(n - 1);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t v = ring * n + k;
      EXPECT_NEAR(fromRings[v].Magnitude(), 1.0f, 1e-5f) << c.name << " vertex " << v;
      EXPECT_GT(common::Dot(fromRings[v], common::Normalize(out.vertices[v] - middle)), 0.5f) << c.name << " vertex " << v;
      const bool lopsided = k <= 1 || k + 2 >= n || ring == 0 || ring + 1 == nodes.size();
      if (!lopsided) worst = std::max(worst, DegreesBetween(fromRings[v], summed[v]));
    }
  }
  EXPECT_LT(worst, c.degrees) << c.name;
}

INSTANTIATE_TEST_SUITE_P(MeshBuilder, RingNormals,
                         ::testing::Values(NormalsCase{"straight", 0.0f, 1.0f, 0.0f, 0, 0.1f},
                                           NormalsCase{"bent", 3.0f, 1.0f, 0.0f, 0, 2.0f},
                                           NormalsCase{"thickening", 0.0f, 2.5f, 0.0f, 0, 2.0f},
                                           NormalsCase{"tapering", 0.0f, 0.4f, 0.0f, 0, 2.0f},
                                           NormalsCase{"bulging", 0.0f, 1.0f, 0.6f, 0, 2.0f},
                                           NormalsCase{"cut", 3.0f, 0.4f, 0.6f, 70, 2.0f},
                                           NormalsCase{"bentBulgingTwiceAsThick", 3.0f, 2.0f, 0.6f, 0, 6.0f},
                                           NormalsCase{"sevenPointsBentThickening", 3.0f, 2.5f, 0.0f, 0, 2.0f, 7},
                                           NormalsCase{"tenPointsBulgingCut", 3.0f, 0.4f, 0.6f, 70, 2.0f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshBuilderTest, RingNormalsAreRefusedForABuildTheBuilderNoLongerHolds) {
  SnakeMeshBuilder builder = Builder(8);
  const auto first = builder.BuildMesh(StraightChain(3));
  const unsigned firstBuild = first.build;
  std::vector<Vec3> normals(static_cast<std::size_t>(builder.VertexCount(3)));
  EXPECT_TRUE(builder.WriteNormals(firstBuild, normals));
  builder.BuildMesh(StraightChain(2));
  EXPECT_FALSE(builder.WriteNormals(firstBuild, normals));
  std::vector<Vec3> wrongSize(5);
  EXPECT_FALSE(builder.WriteNormals(firstBuild + 1, wrongSize));
}

}  // namespace
