#include <gtest/gtest.h>

#include <memory>
#include <span>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "common/MathRules.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshStreamTracker.h"
#include "support/ExpectVec.h"

namespace {

using common::Vec2;
using common::Vec3;
using engine::render::Mesh;
using engine::render::VertexAttribute;
using engine::render::VertexAttributeDescriptor;
using engine::render::VertexAttributeFormat;

constexpr VertexAttributeDescriptor kPositionOnly[] = {
    {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0}};

void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = 1e-5f) {
  coiltest::ExpectNear(actual, expected, tolerance);
}

// A tube of `rings` rings of `verticesInRing` points (plus a doubled seam point), ring r at
// z = -r, joined by quads the way the snake's body mesh is: every point q with its
// neighbour q + 1 and the same points q + n, q + n + 1 of the next ring.
struct Tube {
  std::vector<Vec3> positions;
  std::vector<int> triangles;
  int n = 0;
};

Tube MakeTube(int rings, int verticesInRing) {
  Tube tube;
  tube.n = verticesInRing + 1;
  for (int r = 0; r < rings; ++r) {
    for (int k = 0; k < tube.n; ++k) {
      const float angle = 2.0f * common::kPi / static_cast<float>(verticesInRing) * static_cast<float>(k);
      tube.positions.push_back({std::sin(angle), std::cos(angle) + 1.0f, -static_cast<float>(r)});
    }
  }
  const int v = static_cast<int>(tube.positions.size());
  for (int q = 0; q < v - tube.n - 1; ++q) {
    tube.triangles.insert(tube.triangles.end(), {q, q + 1, q + tube.n});
    tube.triangles.insert(tube.triangles.end(), {q + 1, q + tube.n + 1, q + tube.n});
  }
  return tube;
}

void Fill(Mesh& mesh, const Tube& tube) {
  mesh.SetVertexBufferParams(static_cast<int>(tube.positions.size()), kPositionOnly);
  mesh.SetVertexBufferData(tube.positions, 0, 0, static_cast<int>(tube.positions.size()), 0);
  mesh.SetTriangles(tube.triangles, 0);
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
}

TEST(MeshTest, TubeNormalsPointAwayFromTheAxis) {
  Mesh mesh;
  const Tube tube = MakeTube(4, 8);
  Fill(mesh, tube);

  ASSERT_EQ(mesh.Normals().size(), tube.positions.size());
  // On the inner rings, points between the seam have faces on all sides, which balance out
  // to the radial direction. The two seam copies each see only the faces on their own side, so they lean
  // half a segment (22.5 degrees for 8 points) toward those.
  const float seamLean = std::cos(common::kPi / 8.0f);
  for (int r = 1; r < 3; ++r) {
    for (int k = 0; k < tube.n; ++k) {
      const auto index = static_cast<std::size_t>(r * tube.n + k);
      const Vec3 p = tube.positions[index];
      const Vec3 radial = common::Normalize({p.x, p.y - 1.0f, 0.0f});
      const Vec3 normal = mesh.Normals()[index];
      const bool seam = k == 0 || k == tube.n - 1;
      EXPECT_NEAR(normal.Magnitude(), 1.0f, 1e-5f) << "vertex " << index;
      EXPECT_NEAR(common::Dot(normal, radial), seam ? seamLean : 1.0f, 1e-4f) << "vertex " << index;
    }
  }
}

TEST(MeshTest, TriangleNormalFollowsWinding) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const bool flipped : {false, true}) {
    Mesh mesh;
    mesh.SetVertices(points);
    const std::vector<int> triangle = flipped ? std::vector<int>{0, 2, 1} : std::vector<int>{0, 1, 2};
    mesh.SetTriangles(triangle);
    mesh.RecalculateNormals();
    // (b - a) x (c - a) with a = origin, b = right, c = up is forward (+z).
    for (const Vec3& n : mesh.Normals()) ExpectNear(n, flipped ? Vec3::Back() : Vec3::Forward());
  }
}

TEST(MeshTest, NormalsAreThoseOfTheMeshAsItWasWhenTheyWereAskedFor) {
  // Worked out on first read, but from the positions and triangles of the call: changing
  // them afterwards must not change the normals asked for earlier.
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const Vec3 turned[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  const std::vector<int> triangle{0, 1, 2};
  Mesh mesh;
  mesh.SetVertices(points);
  mesh.SetTriangles(triangle);
  mesh.RecalculateNormals();
  mesh.SetVertexBufferData(turned, 0, 0, 3);
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, Vec3::Forward());
  mesh.RecalculateNormals();
  mesh.SetTriangles(std::vector<int>{0, 2, 1});
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, Vec3::Left());
  // A new layout without normals drops them, asked for or not.
  mesh.RecalculateNormals();
  const engine::render::VertexAttributeDescriptor position{};
  mesh.SetVertexBufferParams(3, {&position, 1});
  EXPECT_TRUE(mesh.Normals().empty());
  EXPECT_FALSE(mesh.HasAttribute(engine::render::VertexAttribute::Normal));
}

// Gives "up" for every vertex of the build it holds.
class FixedNormals : public engine::render::IMeshSource {
 public:
  unsigned holds = 1;
  bool WriteNormals(unsigned build, std::span<Vec3> out) const override {
    if (build != holds) return false;
    for (Vec3& n : out) n = Vec3::Up();
    return true;
  }
};

TEST(MeshTest, NormalsComeFromTheirSourceWhileItHoldsTheBuildAndFromTheFacesOtherwise) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Mesh mesh;
  mesh.SetVertices(points);
  mesh.SetTriangles(std::vector<int>{0, 1, 2});
  auto source = std::make_shared<FixedNormals>();
  mesh.RecalculateNormals(source, 1);
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, Vec3::Up());
  mesh.RecalculateNormals(source, 2);  // a build the source no longer (or not yet) holds
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, Vec3::Forward());
  mesh.RecalculateNormals(source, 1);
  source.reset();  // the source went before the normals were read
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, Vec3::Forward());
}

// Fills a mesh with one triangle at height `height` when asked, and counts the fills.
class CountingFill : public engine::render::IMeshSource {
 public:
  float height = 0.0f;
  int fills = 0;
  void FillMesh(Mesh& mesh) override {
    ++fills;
    const Vec3 points[] = {{0, height, 0}, {1, height, 0}, {0, height, 1}};
    mesh.SetVertices(points);  // the mesh's own calls, as any owner fills it
    mesh.RecalculateBounds();
  }
};

TEST(MeshTest, AStaleMeshIsRefilledOnceWhenNextReadOrChanged) {
  auto source = std::make_shared<CountingFill>();
  Mesh mesh;
  mesh.MarkStale(source);
  source->height = 2.0f;
  mesh.MarkStale(source);
  EXPECT_TRUE(mesh.IsStale());
  EXPECT_EQ(source->fills, 0);
  // Whatever is read first has the refill done, with the source as it is now.
  const std::function<void(const Mesh&)> reads[] = {
      [](const Mesh& m) { EXPECT_EQ(m.VertexCount(), 3); },
      [](const Mesh& m) { EXPECT_EQ(m.Positions()[0].y, 2.0f); },
      [](const Mesh& m) { EXPECT_EQ(m.GetBounds().Max().y, 2.0f); },
      [](const Mesh& m) { EXPECT_NE(m.Version(), 0u); },
      [](const Mesh& m) { EXPECT_NE(m.StreamVersion(engine::render::MeshStream::Positions), 0u); },
  };
  for (const auto& read : reads) {
    Mesh each;
    each.MarkStale(source);
    const int before = source->fills;
    read(each);
    EXPECT_EQ(source->fills, before + 1);
    read(each);
    EXPECT_EQ(source->fills, before + 1) << "refilled once";
    EXPECT_FALSE(each.IsStale());
  }
  // A change made while stale lands on the refilled arrays, not under a later refill.
  source->fills = 0;
  const Vec3 moved[] = {{5, 5, 5}};
  mesh.SetVertexBufferData(moved, 0, 1, 1);
  EXPECT_EQ(source->fills, 1);
  EXPECT_EQ(mesh.Positions()[1], moved[0]);
  EXPECT_EQ(mesh.Positions()[0].y, 2.0f);
  // A source gone before the read leaves the arrays as they were.
  mesh.MarkStale(source);
  source.reset();
  EXPECT_EQ(mesh.Positions()[1], moved[0]);
  EXPECT_FALSE(mesh.IsStale());
}

TEST(MeshTest, TinyTrianglesStillGetUnitNormals) {
  const Vec3 points[] = {{0, 0, 0}, {0.001f, 0, 0}, {0, 0.001f, 0}};
  const int triangle[] = {0, 1, 2};
  Mesh mesh;
  mesh.SetVertices(points);
  mesh.SetTriangles(triangle);
  mesh.RecalculateNormals();
  ExpectNear(mesh.Normals()[0], Vec3::Forward());
}

TEST(MeshTest, BoundsEncloseEveryVertex) {
  Mesh mesh;
  const Vec3 points[] = {{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}};
  mesh.SetVertices(points);
  mesh.RecalculateBounds();
  ExpectNear(mesh.GetBounds().Min(), {-1, -5, -7});
  ExpectNear(mesh.GetBounds().Max(), {4, 2, 6});

  mesh.Clear();
  mesh.RecalculateBounds();
  ExpectNear(mesh.GetBounds().Size(), Vec3::Zero());
}

TEST(MeshTest, LayoutGainsUvsAndNormalsAndLosesThemWithANewLayout) {
  Mesh mesh;
  const Tube tube = MakeTube(2, 4);
  Fill(mesh, tube);
  const std::vector<Vec2> uvs(tube.positions.size(), Vec2{0.5f, 0.25f});
  mesh.SetUVs(0, uvs);
  EXPECT_TRUE(mesh.HasAttribute(VertexAttribute::TexCoord0));
  EXPECT_TRUE(mesh.HasAttribute(VertexAttribute::Normal));
  EXPECT_EQ(mesh.UVs(0).size(), uvs.size());

  mesh.SetVertexBufferParams(mesh.VertexCount(), kPositionOnly);
  EXPECT_EQ(mesh.Layout().size(), 1u);
  EXPECT_TRUE(mesh.UVs(0).empty());
  EXPECT_TRUE(mesh.Normals().empty());
  EXPECT_EQ(mesh.Triangles(0).size(), tube.triangles.size()) << "same vertex count keeps the triangles";

  mesh.SetVertexBufferParams(3, kPositionOnly);
  EXPECT_TRUE(mesh.Triangles(0).empty()) << "a new vertex count drops indices that may no longer exist";
}

TEST(MeshTest, RejectsBadInputAndStaysUnchanged) {
  Mesh mesh("Body");
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.SetVertices(points);
  const int good[] = {0, 1, 2};
  mesh.SetTriangles(good);
  const unsigned version = mesh.Version();

  const int outside[] = {0, 1, 3};
  const int negative[] = {0, -1, 2};
  const int partial[] = {0, 1};
  for (std::span<const int> bad : {std::span<const int>(outside), std::span<const int>(negative),
                                   std::span<const int>(partial)}) {
    EXPECT_THROW(mesh.SetTriangles(bad), std::invalid_argument);
  }
  EXPECT_THROW(mesh.SetTriangles(good, 1), std::out_of_range);
  const Vec2 twoUvs[] = {{0, 0}, {1, 1}};
  EXPECT_THROW(mesh.SetUVs(0, twoUvs), std::invalid_argument);
  EXPECT_THROW(mesh.SetVertexBufferData(points, 1, 1, 3, 0), std::out_of_range);
  EXPECT_THROW(mesh.SetVertexBufferData(points, 0, 0, 3, 1), std::out_of_range);

  const VertexAttributeDescriptor noPosition[] = {{VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0}};
  const VertexAttributeDescriptor wrongSize[] = {{VertexAttribute::Position, VertexAttributeFormat::Float32, 2, 0}};
  EXPECT_THROW(mesh.SetVertexBufferParams(3, noPosition), std::invalid_argument);
  EXPECT_THROW(mesh.SetVertexBufferParams(3, wrongSize), std::invalid_argument);

  try {
    mesh.SetTriangles(outside);
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"Body\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(mesh.Version(), version);
  EXPECT_EQ(mesh.Triangles(0).size(), 3u);
}

TEST(MeshTest, PartialVertexWriteLeavesTheRestInPlace) {
  Mesh mesh;
  mesh.SetVertexBufferParams(4, kPositionOnly);
  const Vec3 data[] = {{9, 9, 9}, {1, 2, 3}, {4, 5, 6}};
  mesh.SetVertexBufferData(data, 1, 2, 2, 0);
  ExpectNear(mesh.Positions()[0], Vec3::Zero());
  ExpectNear(mesh.Positions()[2], {1, 2, 3});
  ExpectNear(mesh.Positions()[3], {4, 5, 6});
}

TEST(MeshTest, PositionsWrittenInPlaceCountAsAChangeAfterPendingNormalsAreWorkedOut) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int triangle[] = {0, 1, 2};
  Mesh mesh;
  mesh.SetVertices(points);
  mesh.SetTriangles(triangle);
  mesh.RecalculateNormals();
  const unsigned before = mesh.Version();
  const std::span<Vec3> positions = mesh.EditPositions();
  ASSERT_EQ(positions.size(), 3u);
  positions[1] = {0, 0, 1};
  EXPECT_NE(mesh.Version(), before);
  ExpectNear(mesh.Positions()[1], {0, 0, 1});
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, Vec3::Forward());
}

}  // namespace

// Each change of a mesh moves the versions of exactly the arrays it touched, which is all a
// renderer's copy looks at to send the changed arrays and only those.
TEST(MeshTest, EachChangeMovesTheVersionsOfTheArraysItTouched) {
  using engine::render::MeshStream;
  using engine::render::MeshStreamTracker;
  constexpr unsigned P = MeshStreamTracker::Bit(MeshStream::Positions);
  constexpr unsigned N = MeshStreamTracker::Bit(MeshStream::Normals);
  constexpr unsigned U = MeshStreamTracker::Bit(MeshStream::UVs);
  constexpr unsigned I = MeshStreamTracker::Bit(MeshStream::Indices);
  constexpr VertexAttributeDescriptor kWithUvs[] = {
      {VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0},
      {VertexAttribute::TexCoord0, VertexAttributeFormat::Float32, 2, 0}};
  const std::vector<Vec3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<Vec3> four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  const std::vector<Vec2> uvs = {{0, 0}, {1, 0}, {0, 1}};
  const std::vector<int> triangle = {0, 1, 2};

  struct Case {
    const char* change;
    std::function<void(Mesh&)> apply;
    unsigned streams;
  };
  const std::vector<Case> cases = {
      {"the count again, a layout without the normals", [&](Mesh& m) { m.SetVertexBufferParams(3, kWithUvs); }, N},
      {"positions written in place", [](Mesh& m) { (void)m.EditPositions(); }, P},
      {"positions copied in", [&](Mesh& m) { m.SetVertexBufferData(three, 0, 0, 3); }, P},
      {"same number of vertices", [&](Mesh& m) { m.SetVertices(three); }, P},
      {"normals asked for", [](Mesh& m) { m.RecalculateNormals(); }, N},
      {"normals given", [&](Mesh& m) { m.SetNormals(three); }, N},
      {"texture coordinates", [&](Mesh& m) { m.SetUVs(0, uvs); }, U},
      {"triangles", [&](Mesh& m) { m.SetTriangles(triangle); }, I},
      {"bounds only", [](Mesh& m) { m.RecalculateBounds(); }, 0},
      {"positions alone", [](Mesh& m) { m.SetVertexBufferParams(3, kPositionOnly); }, N | U},
      {"another vertex count", [&](Mesh& m) { m.SetVertexBufferParams(4, kWithUvs); }, P | N | U | I},
      {"other vertices, arrays dropped", [&](Mesh& m) { m.SetVertices(four); }, P | N | U | I},
      {"emptied", [](Mesh& m) { m.Clear(); }, P | N | U | I},
  };
  for (const Case& c : cases) {
    Mesh mesh;
    mesh.SetVertexBufferParams(3, kWithUvs);
    mesh.SetVertexBufferData(three, 0, 0, 3);
    mesh.SetUVs(0, uvs);
    mesh.SetTriangles(triangle);
    mesh.RecalculateNormals();
    MeshStreamTracker copy;
    ASSERT_EQ(copy.TakeChanged(mesh), MeshStreamTracker::kAllStreams);
    const unsigned version = mesh.Version();
    c.apply(mesh);
    EXPECT_EQ(copy.TakeChanged(mesh), c.streams) << c.change;
    if (c.streams != 0) {
      EXPECT_NE(mesh.Version(), version) << c.change;
    }
  }
}
