#include "game/snake/view/SnakeMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "common/BitwiseEqual.h"
#include "common/Quat.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace game::snake::view {

using common::Quat;
using common::Vec2;
using common::Vec3;

namespace {
// 2 pi as the single-precision value the texture period is defined with.
constexpr float kTwoPi = 6.2831855f;

using Lanes = PointLanes;

Lanes ToLanes(const Vec3& v) { return Lanes{v.x, v.y, v.z, 0.0f}; }
Vec3 ToVec3(Lanes v) { return {v[0], v[1], v[2]}; }
// Writes x, y, z to `at` and the spare lane over the next point's x, in one store: the
// caller writes that point afterwards.
void StoreWide(Vec3* at, Lanes v) { std::memcpy(static_cast<void*>(at), &v, sizeof v); }
// Straight backward the axis of the half turn is arbitrary: the quaternion's choice is kept.
// Out of line, so that the common case stays small enough to be inlined.
[[gnu::noinline, gnu::cold]] void HalfTurnAxes(const Vec3& d, Vec3& outX, Vec3& outY) {
  const Quat turn = Quat::FromToRotation(Vec3::Forward(), d);
  outX = turn * Vec3::Right();
  outY = turn * Vec3::Up();
}

// Square roots lane by lane, each rounded exactly as std::sqrt rounds it.
Lanes SquareRoots(Lanes v) {
#if defined(__SSE__)
  return _mm_sqrt_ps(v);
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Four floats from `from` on, and back.
Lanes LoadLanes(const float* from) {
  Lanes v;
  std::memcpy(&v, from, sizeof v);
  return v;
}
void StoreLanes(float* to, Lanes v) { std::memcpy(to, &v, sizeof v); }

// common::Normalize(direction) and 1 / (1 + its z) in the fourth lane, one node at a time:
// what UnitDirections does four at a time, for the nodes left over.
Lanes UnitDirection(const Vec3& direction) {
  const float length = direction.Magnitude();
  if (!(length > common::kNormalizeEpsilon)) return Lanes{0.0f, 0.0f, 0.0f, 1.0f};
  Lanes d = ToLanes(direction) / length;
  d[3] = d[2] < -0.9999f ? 0.0f : 1.0f / (1.0f + d[2]);
  return d;
}

// The images of the ring's x and y axes under the from-to rotation from forward onto the
// direction whose UnitDirection is `unit` (the identity for a zero direction).
void RingAxes(Lanes unit, Vec3& outX, Vec3& outY) {
  // The shortest rotation from forward onto the unit direction d, as a matrix: with
  // v = forward x d and c = d.z it is I + [v]x + [v]x^2 / (1 + c). Its first two columns are
  // written out here, which costs a fraction of building and applying the quaternion.
  const Vec3 d = ToVec3(unit);
  if (d == Vec3::Zero()) {  // coinciding nodes: the identity
    outX = Vec3::Right();
    outY = Vec3::Up();
    return;
  }
  if (d.z < -0.9999f) {
    HalfTurnAxes(d, outX, outY);
    return;
  }
  const float k = unit[3];
  outX = {1.0f - k * d.x * d.x, -k * d.x * d.y, -d.x};
  outY = {-k * d.x * d.y, 1.0f - k * d.y * d.y, -d.y};
}

// The same for all four lanes at once, compared as integers in registers.
bool SameBits(Lanes a, Lanes b) {
  using Bits = std::int32_t __attribute__((vector_size(16)));
  const Bits differ = reinterpret_cast<Bits>(a) ^ reinterpret_cast<Bits>(b);
  return ((differ[0] | differ[1]) | (differ[2] | differ[3])) == 0;
}

// `v` in every lane, its sign kept also for -0 (which 0 + v would lose).
Lanes Broadcast(float v) { return Lanes{v, v, v, v}; }

// Four points given as their x's, y's and z's in lanes, written as the Vec3s from `out` on.
void StoreFour(Vec3* out, Lanes x, Lanes y, Lanes z) {
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  float* const to = &out->x;
#if defined(__SSE__)
  const __m128 xyLow = _mm_unpacklo_ps(x, y);   // x0 y0 x1 y1
  const __m128 xyHigh = _mm_unpackhi_ps(x, y);  // x2 y2 x3 y3
  const __m128 zx = _mm_shuffle_ps(z, xyLow, _MM_SHUFFLE(2, 2, 0, 0));        // z0 z0 x1 x1
  const __m128 yz = _mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1));            // y1 y1 z1 z1
  const __m128 zx3 = _mm_shuffle_ps(z, xyHigh, _MM_SHUFFLE(2, 2, 2, 2));      // z2 z2 x3 x3
  const __m128 yz3 = _mm_shuffle_ps(xyHigh, z, _MM_SHUFFLE(3, 3, 3, 3));      // y3 y3 z3 z3
  _mm_storeu_ps(to, _mm_shuffle_ps(xyLow, zx, _MM_SHUFFLE(2, 0, 1, 0)));      // x0 y0 z0 x1
  _mm_storeu_ps(to + 4, _mm_shuffle_ps(yz, xyHigh, _MM_SHUFFLE(1, 0, 2, 0)));  // y1 z1 x2 y2
  _mm_storeu_ps(to + 8, _mm_shuffle_ps(zx3, yz3, _MM_SHUFFLE(2, 0, 2, 0)));   // z2 x3 y3 z3
#else
  for (int lane = 0; lane < 4; ++lane) {
    to[3 * lane] = x[lane];
    to[3 * lane + 1] = y[lane];
    to[3 * lane + 2] = z[lane];
  }
#endif
}

// The first `count` (under four) of such points: what fits before the ring's seam point.
void StoreFew(Vec3* out, std::size_t count, Lanes x, Lanes y, Lanes z) {
  Vec3 four[4];
  StoreFour(four, x, y, z);
  std::memcpy(static_cast<void*>(out), four, count * sizeof(Vec3));
}

// std::min and std::max lane by lane.
Lanes Lower(Lanes a, Lanes b) { return b < a ? b : a; }
Lanes Higher(Lanes a, Lanes b) { return a < b ? b : a; }
}  // namespace

SnakeMeshBuilder::SnakeMeshBuilder(int verticesInNode, float textureRation, float diameter, float diameterMultiplier,
                                   engine::core::SceneObject& snake)
    : _snake(&snake) {
  UseWorldToLocal(snake.GetTransform().WorldToLocal());
  GenerateNodeBaseVertices(verticesInNode);
  _diameterMultiplier = diameterMultiplier;
  _nodeCircleLength = (diameter * kTwoPi) * 0.5f;
  _textureTailPeriod = _nodeCircleLength / textureRation;
}

void SnakeMeshBuilder::UseWorldToLocal(const common::Mat4& worldToLocal) {
  _worldToLocalMatrix = worldToLocal;
  const float* m = _worldToLocalMatrix.m.data();
  for (int column = 0; column < 4; ++column)
    _toLocal[column] = Lanes{m[4 * column], m[4 * column + 1], m[4 * column + 2], 0.0f};
}

void SnakeMeshBuilder::GenerateNodeBaseVertices(int verticesInNode) {
  if (verticesInNode <= 0) {
    throw std::out_of_range("A ring needs at least one point: verticesInNode is " + std::to_string(verticesInNode));
  }
  _nodeBaseVertices.clear();
  _nodeBaseVertices.reserve(static_cast<std::size_t>(verticesInNode) + 1);
  for (int k = 0; k < verticesInNode; ++k) {
    const float angle = (kTwoPi / static_cast<float>(verticesInNode)) * static_cast<float>(k);
    _nodeBaseVertices.emplace_back(std::sin(angle), std::cos(angle) + 1.0f, 0.0f);
  }
  // The seam point repeats the first one so the texture's u can run from 0 to 1.
  _nodeBaseVertices.push_back(_nodeBaseVertices.front());
  _ringPoints.clear();
  for (const Vec3& p : _nodeBaseVertices) {
    const Lanes y = Lanes{} + p.y;
    _ringPoints.push_back({Lanes{} + p.x, y, y - 1.0f});
  }
  // The points but the seam four at a time, the last four filled up with the first point.
  _ringQuads.clear();
  const std::size_t real = _nodeBaseVertices.size() - 1;
  for (std::size_t k = 0; k < real; k += 4) {
    RingPoint quad{};
    for (std::size_t lane = 0; lane < 4; ++lane) {
      const Vec3& p = _nodeBaseVertices[k + lane < real ? k + lane : 0];
      quad.x[lane] = p.x;
      quad.y[lane] = p.y;
      quad.cosine[lane] = p.y - 1.0f;
    }
    _ringQuads.push_back(quad);
  }
  _ringUs.clear();
  for (int k = 0; k <= verticesInNode; ++k) _ringUs.push_back(GenerateVertexUV(0.0f, k).x);
}

SnakeMeshBuilder::Output SnakeMeshBuilder::BuildMesh(std::span<const model::SnakeNode> nodes) {
  // Sized once per build and written by index: the hot loop does no capacity checks.
  _vertices.resize(static_cast<std::size_t>(VertexCount(nodes.size())));
  return BuildMesh(nodes, _vertices, true);
}

SnakeMeshBuilder::Output SnakeMeshBuilder::BuildMesh(std::span<const model::SnakeNode> nodes,
                                                     std::span<Vec3> vertices, bool holdsLastBuild) {
  // A snake object already gone leaves the placement of the build before.
  const engine::core::SceneObject* snake = _snake.Get();
  return BuildMesh(nodes, snake != nullptr ? snake->GetTransform().WorldToLocal() : _worldToLocalMatrix, vertices,
                   holdsLastBuild);
}

SnakeMeshBuilder::Output SnakeMeshBuilder::BuildMesh(std::span<const model::SnakeNode> nodes,
                                                     const common::Mat4& worldToLocal, std::span<Vec3> vertices,
                                                     bool holdsLastBuild) {
  const int vertexCount = VertexCount(nodes.size());
  if (vertices.size() != static_cast<std::size_t>(vertexCount)) {
    throw std::invalid_argument("A body of " + std::to_string(nodes.size()) + " nodes has " +
                                std::to_string(vertexCount) + " vertices, not " + std::to_string(vertices.size()));
  }
  const bool keepUnmovedRings = holdsLastBuild && vertices.data() == _lastTarget &&
                                vertices.size() == _lastTargetSize && nodes.size() == _rings.size();
  _lastTarget = vertices.data();
  _lastTargetSize = vertices.size();
  UseWorldToLocal(worldToLocal);
  PlaceRings(nodes);
  GenerateVertices(vertices, keepUnmovedRings);
  GenerateUVs();
  CreateTriangles(vertexCount);
  ++_build;
  return {vertices, _uv0, _triangles, _trianglesVersion, _uvVersion, _build, _bounds};
}

void SnakeMeshBuilder::UnitDirections(std::span<const model::SnakeNode> nodes) {
  // Every node's square root and four divisions, four nodes at a time in the lanes (each
  // rounded as the single one), ahead of the rings: one node's no longer waits on the one
  // before it, and the ring's own work has its inputs at hand. Every direction is done,
  // also of rings that keep their axes: the lanes cost less than sorting them out.
  const std::size_t count = nodes.size();
  _units.resize(count);
  _vs.resize(count);
  Lanes* const units = _units.data();
  float* const vs = _vs.data();
  const Lanes period = Broadcast(_textureTailPeriod);
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const model::SnakeNode* const four = nodes.data() + i;
    Lanes x{four[0].Direction.x, four[1].Direction.x, four[2].Direction.x, four[3].Direction.x};
    Lanes y{four[0].Direction.y, four[1].Direction.y, four[2].Direction.y, four[3].Direction.y};
    Lanes z{four[0].Direction.z, four[1].Direction.z, four[2].Direction.z, four[3].Direction.z};
    const Lanes length = SquareRoots((x * x + y * y) + z * z);
    // Lanes too short to normalise come out as zero, whatever their divisions gave.
    const auto normalisable = length > common::kNormalizeEpsilon;
    x = normalisable ? x / length : Lanes{};
    y = normalisable ? y / length : Lanes{};
    z = normalisable ? z / length : Lanes{};
    const Lanes k = 1.0f / (1.0f + z);  // unused where z is about -1
    for (std::size_t lane = 0; lane < 4; ++lane) units[i + lane] = Lanes{x[lane], y[lane], z[lane], k[lane]};
    const Lanes lengths{four[0].NodeLength, four[1].NodeLength, four[2].NodeLength, four[3].NodeLength};
    StoreLanes(vs + i, 1.0f - lengths / period);  // GenerateVertexUV's v
  }
  for (; i < count; ++i) {
    units[i] = UnitDirection(nodes[i].Direction);
    vs[i] = GenerateVertexUV(nodes[i].NodeLength, 0).y;
  }
}

void SnakeMeshBuilder::PlaceRings(std::span<const model::SnakeNode> nodes) {
  // A node whose direction and thickness are, bit for bit, those its ring was turned for
  // keeps the ring's axes without working them out again.
  UnitDirections(nodes);
  const std::size_t kept = std::min(_rings.size(), nodes.size());
  _rings.resize(nodes.size());
  const Lanes* const units = _units.data();
  const float* const vs = _vs.data();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const model::SnakeNode& node = nodes[i];
    Ring& ring = _rings[i];
    const float thickness = node.NodeScale * node.EffectNodeScale;
    const bool sameAxes = i < kept && common::BitwiseEqual(ring.direction, node.Direction) && common::BitwiseEqual(ring.thickness, thickness);
    if (!sameAxes) {
      const float scale = thickness * _diameterMultiplier;
      // The ring lies in the x-y plane, so turning its points needs only the images of x and y.
      Vec3 axisX;
      Vec3 axisY;
      RingAxes(units[i], axisX, axisY);
      ring.unitX = ToLanes(axisX);
      ring.unitY = ToLanes(axisY);
      ring.unitAlong = ToLanes(common::Cross(axisX, axisY));
      ring.x = ring.unitX * scale;
      ring.y = ring.unitY * scale;
      ring.direction = node.Direction;
      ring.thickness = thickness;
    }
    // Mat4::MultiplyPoint3x4, column by column in the same order.
    const Vec3& p = node.Position;
    const Lanes centre = ((_toLocal[0] * p.x + _toLocal[1] * p.y) + _toLocal[2] * p.z) + _toLocal[3];
    ring.moved = !sameAxes || !SameBits(ring.centre, centre);
    ring.centre = centre;
    const float v = vs[i];
    ring.vChanged = i >= kept || !common::BitwiseEqual(ring.v, v);
    ring.v = v;
  }
}

void SnakeMeshBuilder::GenerateVertices(std::span<Vec3> vertices, bool keepUnmovedRings) {
  const std::size_t n = _nodeBaseVertices.size();
  // The box grows ring by ring while the ring is still at hand, instead of a second pass over
  // every vertex; each ring's own box starts at its first point and is kept with the ring.
  Lanes low{};
  Lanes high{};
  Vec3* out = vertices.data();
  // Held in locals: the stores through `out` could otherwise be taken to change them.
  const RingPoint* const points = _ringPoints.data();
  for (Ring& ring : _rings) {
    if (ring.moved || !keepUnmovedRings) WriteRing(ring, points, n, out);
    const bool firstRing = out == vertices.data();
    low = firstRing ? ring.low : Lower(low, ring.low);
    high = firstRing ? ring.high : Higher(high, ring.high);
    out += n;
  }
  _bounds = _rings.empty() ? engine::render::Bounds{}
                           : engine::render::Bounds::FromMinMax(ToVec3(low), ToVec3(high));
}

void SnakeMeshBuilder::WriteRing(Ring& ring, const RingPoint* points, std::size_t n, Vec3* out) {
  const Lanes centre = ring.centre;
  const Lanes ringX = ring.x;
  const Lanes ringY = ring.y;
  const Lanes first = centre + ringX * points[0].x + ringY * points[0].y;
  StoreWide(out, first);
  // Two boxes, of the odd and the even points, so that each point's comparisons wait on
  // those of the point two before it rather than the one just before.
  Lanes ringLow[2] = {first, first};
  Lanes ringHigh[2] = {first, first};
  std::size_t k = 1;
  for (; k + 2 < n; k += 2) {
    const Lanes odd = centre + ringX * points[k].x + ringY * points[k].y;
    const Lanes even = centre + ringX * points[k + 1].x + ringY * points[k + 1].y;
    StoreWide(out + k, odd);
    StoreWide(out + k + 1, even);
    ringLow[0] = Lower(ringLow[0], odd);
    ringHigh[0] = Higher(ringHigh[0], odd);
    ringLow[1] = Lower(ringLow[1], even);
    ringHigh[1] = Higher(ringHigh[1], even);
  }
  if (k + 1 < n) {
    const Lanes odd = centre + ringX * points[k].x + ringY * points[k].y;
    StoreWide(out + k, odd);
    ringLow[0] = Lower(ringLow[0], odd);
    ringHigh[0] = Higher(ringHigh[0], odd);
  }
  // The seam point is the first point again; written last and exactly, it also overwrites
  // the spare lane the point before it spilled, and nothing is written past the ring.
  out[n - 1] = ToVec3(first);
  ring.low = Lower(ringLow[0], ringLow[1]);
  ring.high = Higher(ringHigh[0], ringHigh[1]);
}

void SnakeMeshBuilder::RadiusSlopes() const {
  // Two runs over the rings: the first gathers what each slope is made of, the second takes
  // every ring's square root and division with none waiting on another (the compiler does
  // them four at a time), where working out one ring's slope just before its normals left
  // the normals waiting on that ring's square root and division.
  const std::size_t count = _rings.size();
  _slopes.resize(count);
  _slopeGrowth.resize(count);
  float* const slopes = _slopes.data();
  float* const growth = _slopeGrowth.data();
  for (std::size_t i = 0; i < count; ++i) {
    // One ring alone has itself on both sides and so grows by nothing.
    const Ring& head = _rings[i > 0 ? i - 1 : i];
    const Ring& tail = _rings[i + 1 < count ? i + 1 : i];
    growth[i] = (tail.thickness - head.thickness) * _diameterMultiplier;
    const Lanes apart = tail.centre - head.centre;
    slopes[i] = apart[0] * apart[0] + apart[1] * apart[1] + apart[2] * apart[2];  // squared distance
  }
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const Lanes grows = LoadLanes(growth + i);
    const Lanes distance = SquareRoots(LoadLanes(slopes + i));
    const auto sloped = (grows != 0.0f) & (distance > common::kNormalizeEpsilon);
    StoreLanes(slopes + i, sloped ? grows / distance : Lanes{});
  }
  for (; i < count; ++i) {
    const float distance = std::sqrt(slopes[i]);
    slopes[i] = growth[i] != 0.0f && distance > common::kNormalizeEpsilon ? growth[i] / distance : 0.0f;
  }
}

bool SnakeMeshBuilder::WriteNormals(unsigned build, std::span<Vec3> out) const {
  const std::size_t n = _ringPoints.size();
  if (build != _build || out.size() != _rings.size() * n) return false;
  RadiusSlopes();
  const float* const slopes = _slopes.data();
  const RingPoint* const quads = _ringQuads.data();
  Vec3* normal = out.data();
  for (std::size_t i = 0; i < _rings.size(); ++i, normal += n) {
    WriteRingNormals(_rings[i], quads, n - 1, slopes[i], normal);
    normal[n - 1] = normal[0];  // the seam point
  }
  return true;
}

void SnakeMeshBuilder::WriteRingNormals(const Ring& ring, const RingPoint* quads, std::size_t count, float slope,
                                        Vec3* normal) {
  // Four points at a time, each lane one point's x, y or z: the same operations in the same
  // order as one point's lanes took them, with no lane left idle and the square roots and
  // divisions of the tilts among the point's other work.
  // With the radius r growing by r' along the body, the surface at angle a moves out by
  // r' (1 + cos a) per unit of length, which tilts its normal toward the head by that much;
  // 1 / sqrt(1 + tilt^2) brings it back to unit length.
  const Lanes xOfX = Broadcast(ring.unitX[0]), yOfX = Broadcast(ring.unitX[1]), zOfX = Broadcast(ring.unitX[2]);
  const Lanes xOfY = Broadcast(ring.unitY[0]), yOfY = Broadcast(ring.unitY[1]), zOfY = Broadcast(ring.unitY[2]);
  const Lanes xAlong = Broadcast(ring.unitAlong[0]), yAlong = Broadcast(ring.unitAlong[1]),
              zAlong = Broadcast(ring.unitAlong[2]);
  const auto store = [&](std::size_t k, Lanes x, Lanes y, Lanes z) {
    if (k + 4 <= count) {
      StoreFour(normal + k, x, y, z);
    } else {
      StoreFew(normal + k, count - k, x, y, z);
    }
  };
  if (slope == 0.0f) {
    for (std::size_t k = 0; k < count; k += 4, ++quads) {
      const RingPoint& q = *quads;
      store(k, xOfX * q.x + xOfY * q.cosine, yOfX * q.x + yOfY * q.cosine, zOfX * q.x + zOfY * q.cosine);
    }
    return;
  }
  for (std::size_t k = 0; k < count; k += 4, ++quads) {
    const RingPoint& q = *quads;
    const Lanes tilt = slope * q.y;
    const Lanes shrink = 1.0f / SquareRoots(1.0f + tilt * tilt);
    store(k, ((xOfX * q.x + xOfY * q.cosine) + xAlong * tilt) * shrink,
          ((yOfX * q.x + yOfY * q.cosine) + yAlong * tilt) * shrink,
          ((zOfX * q.x + zOfY * q.cosine) + zAlong * tilt) * shrink);
  }
}

void SnakeMeshBuilder::GenerateUVs() {
  const std::size_t n = _nodeBaseVertices.size();
  const std::size_t count = _rings.size() * n;
  // A ring's u's never change and its v only with its node's distance from the head, which
  // stays while the body keeps its spacing: rings whose v is the one of the build before
  // (the one they hold) are left as they are, and when none changed neither does the
  // version, so nobody copies them again.
  const bool resized = count != _uv0.size();
  _uv0.resize(count);
  bool changed = resized;
  for (std::size_t i = 0; i < _rings.size(); ++i) {
    if (!resized && !_rings[i].vChanged) continue;
    const float v = _rings[i].v;
    Vec2* ring = _uv0.data() + i * n;
    for (std::size_t k = 0; k < n; ++k) ring[k] = {_ringUs[k], v};
    changed = true;
  }
  if (changed) ++_uvVersion;
}

Vec2 SnakeMeshBuilder::GenerateVertexUV(float nodeLength, int k) const {
  const float u = (1.0f / static_cast<float>(PointsPerRing() - 1)) * static_cast<float>(k);
  const float v = 1.0f - nodeLength / _textureTailPeriod;
  return {u, v};
}

std::size_t SnakeMeshBuilder::IndexCount(std::size_t nodeCount) const {
  const int n = PointsPerRing();
  const int vertexCount = VertexCount(nodeCount);
  const int quads = std::max(vertexCount - n - 1, 0);
  const int fan = vertexCount < n ? 0 : std::max(n - 3, 0);
  return static_cast<std::size_t>(6 * quads + 3 * fan);
}

void SnakeMeshBuilder::Reserve(std::size_t nodeCount) {
  _rings.reserve(nodeCount);
  _units.reserve(nodeCount);
  _vs.reserve(nodeCount);
  _slopes.reserve(nodeCount);
  _slopeGrowth.reserve(nodeCount);
  _uv0.reserve(static_cast<std::size_t>(VertexCount(nodeCount)));
  _triangles.reserve(IndexCount(nodeCount));
}

void SnakeMeshBuilder::CreateTriangles(int vertexCount) {
  const int n = PointsPerRing();
  // The triangles depend only on the vertex count: a body that kept its length keeps them.
  if (vertexCount == _trianglesVertexCount) return;
  _trianglesVertexCount = vertexCount;
  ++_trianglesVersion;
  _triangles.clear();
  // Quads between consecutive rings; the quad at each seam point has no area (its seam and
  // first points coincide), which keeps the loop a single run over all vertices.
  for (int q = 0; q < vertexCount - n - 1; ++q) {
    _triangles.insert(_triangles.end(), {q, q + 1, q + n});
    _triangles.insert(_triangles.end(), {q + 1, q + n + 1, q + n});
  }
  // A fan over the real points of the tail ring closes the tube; the head stays open.
  // Without a ring there is nothing to close (the fan would index before the first vertex).
  if (vertexCount < n) return;
  const int cap = vertexCount - n;
  for (int i = cap + 1; i < vertexCount - 2; ++i) _triangles.insert(_triangles.end(), {cap, i, i + 1});
}

}  // namespace game::snake::view
