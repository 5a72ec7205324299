#pragma once

#include <array>
#include <span>
#include <vector>

#include "common/Mat4.h"
#include "common/Vec2.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/IMeshSource.h"
#include "game/snake/model/SnakeNode.h"

namespace game::snake::view {

// x, y, z (and an unused fourth) of a point worked on at once. Every lane does the same
// operations in the same order as the Vec3 arithmetic would, so the results are identical.
using PointLanes = float __attribute__((vector_size(16)));

// Builds the snake's tube mesh from its node chain: a ring of vertices around every node,
// turned to the node's direction and sized by its thickness, consecutive rings joined by
// quads, the tail ring closed by a fan and the head end left open for the head model.
// Vertices are in the snake object's local space; the output lists are owned by the builder,
// refilled by every build and never reallocated once they have reached their size.
class SnakeMeshBuilder : public engine::render::IMeshSource {
 public:
  // What BuildMesh hands out: the builder's own lists (or the caller's vertices), valid
  // until the next build.
  struct Output {
    std::span<const common::Vec3> vertices;
    std::span<const common::Vec2> uv;
    std::span<const int> triangles;
    // Changes whenever the triangle list was made anew; equal values mean equal lists.
    unsigned trianglesVersion = 0;
    // Changes whenever any texture coordinate changed; equal values mean equal lists.
    unsigned uvVersion = 0;
    // This build, for asking the builder for its normals (WriteNormals) while it holds it.
    unsigned build = 0;
    // The box around the vertices, gathered while they were made: what
    // engine::render::Mesh::RecalculateBounds would work out from them.
    engine::render::Bounds bounds;
  };

  // verticesInNode 0 leaves the ring without a first point to close it with: std::out_of_range.
  SnakeMeshBuilder(int verticesInNode, float textureRation, float diameter, float diameterMultiplier,
                   engine::core::SceneObject& snake);

  Output BuildMesh(std::span<const model::SnakeNode> nodes);
  // The same with the vertices written to `vertices`, which must hold VertexCount(nodes.size())
  // points (std::invalid_argument otherwise): for a caller that has the storage they end up
  // in, such as a mesh's positions, which saves copying them there. `holdsLastBuild` says
  // that the storage still holds what this builder wrote there last: rings that come out
  // exactly as they were are then left as they are (a body running straight keeps most of
  // its rings in its own space), provided the last build went to this very storage.
  Output BuildMesh(std::span<const model::SnakeNode> nodes, std::span<common::Vec3> vertices,
                   bool holdsLastBuild = false);
  // The same in the space `worldToLocal` leads into, in place of the snake object's own
  // (for a build made later from the placement the snake had when its nodes were taken).
  Output BuildMesh(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal,
                   std::span<common::Vec3> vertices, bool holdsLastBuild = false);
  // The tube's normals from each ring's own geometry: the ring's axes turn the outward
  // direction of each point, tilted along the body where the thickness changes (from the
  // neighbours' radii and the distance between their centres). What summing the faces gives,
  // up to the bend of the body between rings, without touching a face; at the seam and the
  // closed tail, where the faces lie on one side only, these are the tube's true normals.
  bool WriteNormals(unsigned build, std::span<common::Vec3> out) const override;

  int VertexCount(std::size_t nodeCount) const { return static_cast<int>(nodeCount) * PointsPerRing(); }
  // Triangle indices of a body of `nodeCount` nodes: two triangles per quad, the tail's fan.
  std::size_t IndexCount(std::size_t nodeCount) const;
  // Makes room in the builder's own lists for a body of `nodeCount` nodes, so that building
  // one up to that size allocates nothing.
  void Reserve(std::size_t nodeCount);

  int PointsPerRing() const { return static_cast<int>(_nodeBaseVertices.size()); }
  float NodeCircleLength() const { return _nodeCircleLength; }
  float TextureTailPeriod() const { return _textureTailPeriod; }
  std::span<const common::Vec3> NodeBaseVertices() const { return _nodeBaseVertices; }

 private:
  using Lanes = PointLanes;
  // Where a node's ring goes: its centre, its scaled axes and the texture's v along it, the
  // box around its points, and what the axes were worked out from.
  struct Ring {
    Lanes centre;
    Lanes x;
    Lanes y;
    Lanes low;
    Lanes high;
    // The unit axes: x and y of the ring's plane, and along the body toward the head.
    Lanes unitX;
    Lanes unitY;
    Lanes unitAlong;
    common::Vec3 direction;
    float thickness = 0.0f;
    float v = 0.0f;
    bool moved = true;     // centre or axes differ from the build before
    bool vChanged = true;  // v differs from the build before
  };
  // A point of the ring's pattern, each coordinate in every lane; the ring's middle is at
  // (0, 1), so y - 1 is the cosine of the point's angle and y how far the ring's edge there
  // moves out as the ring grows.
  struct RingPoint {
    Lanes x;
    Lanes y;
    Lanes cosine;  // y - 1
  };
  // How fast the radius grows toward the tail at each ring (radius units per unit of
  // length), into _slopes.
  void RadiusSlopes() const;

  void GenerateNodeBaseVertices(int verticesInNode);
  // Each node's unit direction with 1 / (1 + its z) in the fourth lane, into _units, and
  // its ring's texture v, into _vs.
  void UnitDirections(std::span<const model::SnakeNode> nodes);
  void PlaceRings(std::span<const model::SnakeNode> nodes);
  void GenerateVertices(std::span<common::Vec3> vertices, bool keepUnmovedRings);
  // Writes the ring's points from `out` on and keeps the box around them with the ring.
  static void WriteRing(Ring& ring, const RingPoint* points, std::size_t n, common::Vec3* out);
  // A ring's normals but the seam's, from the four-point groups of the pattern: the
  // points' outward directions, tilted along the body by `slope` per unit of the pattern's y.
  static void WriteRingNormals(const Ring& ring, const RingPoint* quads, std::size_t count, float slope,
                               common::Vec3* normal);
  void GenerateUVs();
  common::Vec2 GenerateVertexUV(float nodeLength, int k) const;
  void CreateTriangles(int vertexCount);
  void UseWorldToLocal(const common::Mat4& worldToLocal);

  std::vector<common::Vec3> _vertices;
  std::vector<common::Vec2> _uv0;
  std::vector<int> _triangles;
  std::vector<common::Vec3> _nodeBaseVertices;
  std::vector<float> _ringUs;          // u of each ring point
  std::vector<RingPoint> _ringPoints;  // the pattern, ready to be multiplied lane by lane
  // The same but the seam point four points a group, each lane one point.
  std::vector<RingPoint> _ringQuads;
  mutable std::vector<float> _slopes;       // RadiusSlopes' answer, one a ring
  mutable std::vector<float> _slopeGrowth;  // and its room for each ring's growth
  std::vector<Ring> _rings;            // one per node of the current build
  std::vector<Lanes> _units;           // UnitDirections' answer, one a node
  std::vector<float> _vs;              // and each node's v
  const common::Vec3* _lastTarget = nullptr;  // where the last build wrote its vertices
  std::size_t _lastTargetSize = 0;
  engine::render::Bounds _bounds;
  int _trianglesVertexCount = -1;      // vertex count the triangle list was made for
  unsigned _trianglesVersion = 0;
  unsigned _uvVersion = 0;
  unsigned _build = 0;
  float _diameterMultiplier = 0.0f;
  float _nodeCircleLength = 0.0f;
  float _textureTailPeriod = 0.0f;
  engine::core::Handle<engine::core::SceneObject> _snake;
  common::Mat4 _worldToLocalMatrix;
  std::array<Lanes, 4> _toLocal{};  // the matrix's columns
};

}  // namespace game::snake::view
