/*
 * Builds the built-in shapes by feeding vertices and triangles to a ShapeBuilder, which corrects
 * the winding and fills a Mesh at the end. Curved surfaces are laid out as rows of vertices
 * addressed by index, flat rectangles as quads with their own corners. Make gives a fresh mesh per
 * call, while Shared keeps one of each shape for the life of the program. Adding a shape means
 * extending Make, the Shared table and both name functions together.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <vector>

#include "common/MathRules.h"

namespace engine::render {

using common::Vec2;
using common::Vec3;

namespace {

// Collects vertices and triangles; each triangle is turned to face its given outward side,
// so the shapes below need not get every winding right by hand.
class ShapeBuilder {
 public:
  int AddVertex(const Vec3& position, const Vec2& uv) {
    _positions.push_back(position);
    _uvs.push_back(uv);
    return static_cast<int>(_positions.size()) - 1;
  }

  // Swaps two corners when the cross product of the edges points away from `outward`. Only the
  // sign of the dot product counts, so `outward` need not have length 1, but it must not lie in
  // the triangle's plane.
  void AddTriangle(int a, int b, int c, const Vec3& outward) {
    const Vec3& pa = _positions[static_cast<std::size_t>(a)];
    const Vec3 face = common::Cross(_positions[static_cast<std::size_t>(b)] - pa,
                                    _positions[static_cast<std::size_t>(c)] - pa);
    if (common::Dot(face, outward) < 0.0f) std::swap(b, c);
    _triangles.insert(_triangles.end(), {a, b, c});
  }

  std::shared_ptr<Mesh> Finish(std::string name) {
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(_positions);
    mesh->SetUVs(0, _uvs);
    mesh->SetTriangles(_triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
  }

 private:
  std::vector<Vec3> _positions;
  std::vector<Vec2> _uvs;
  std::vector<int> _triangles;
};

// `u` and `v` are half edges, so the corners lie at center ± u ± v. Each call adds its own four
// vertices, which leaves adjoining quads free to have different normals.
void AddQuad(ShapeBuilder& b, const Vec3& center, const Vec3& u, const Vec3& v, const Vec3& normal) {
  const int i0 = b.AddVertex(center - u - v, {0.0f, 0.0f});
  const int i1 = b.AddVertex(center + u - v, {1.0f, 0.0f});
  const int i2 = b.AddVertex(center + u + v, {1.0f, 1.0f});
  const int i3 = b.AddVertex(center - u + v, {0.0f, 1.0f});
  b.AddTriangle(i0, i1, i2, normal);
  b.AddTriangle(i0, i2, i3, normal);
}

Vec3 OnCircle(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// The ring has segments + 1 vertices, the last in the place of the first, so the triangle loop can
// use first + s + 1 without wrapping. They follow the center vertex directly, which is why first
// is center + 1.
void AddCap(ShapeBuilder& b, int segments, float y, const Vec3& normal) {
  const int center = b.AddVertex({0.0f, y, 0.0f}, {0.5f, 0.5f});
  const int first = center + 1;
  for (int s = 0; s <= segments; ++s) {
    const float angle = 2.0f * common::kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.AddVertex(OnCircle(angle, 0.5f, y), {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
  }
  for (int s = 0; s < segments; ++s) b.AddTriangle(center, first + s, first + s + 1, normal);
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box() {
  ShapeBuilder b;
  const std::array<Vec3, 3> axes{Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  // The other two axes follow in turn: for axis 2 (forward), u is axis 0 and v is axis 1.
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3& n = axes[static_cast<std::size_t>(axis)];
    const Vec3& u = axes[static_cast<std::size_t>((axis + 1) % 3)];
    const Vec3& v = axes[static_cast<std::size_t>((axis + 2) % 3)];
    for (const float side : {1.0f, -1.0f}) AddQuad(b, n * (0.5f * side), u * 0.5f, v * 0.5f, n * side);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  ShapeBuilder b;
  const int rowLength = segments + 1;  // the seam column is doubled for the texture
  for (int r = 0; r <= rings; ++r) {
    // Row 0 is the top pole and the last row the bottom one, each a whole row of vertices at one
    // point.
    const float polar = common::kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * common::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 p = OnCircle(angle, 0.5f * std::sin(polar), 0.5f * std::cos(polar));
      b.AddVertex(p, {static_cast<float>(s) / static_cast<float>(segments),
                      1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // `a` lies in row r and `c` right below it: with 24 segments, r = 1 and s = 2 give a = 27
      // and c = 52.
      const int a = r * rowLength + s;
      const int c = a + rowLength;
      const float midPolar = common::kPi * (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
      const float midAngle = 2.0f * common::kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
      const Vec3 outward = OnCircle(midAngle, std::sin(midPolar), std::cos(midPolar));
      // At the poles one triangle of each quad has no area: leave it out.
      if (r != 0) b.AddTriangle(a, a + 1, c, outward);
      if (r != rings - 1) b.AddTriangle(a + 1, c + 1, c, outward);
    }
  }
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments) {
  segments = std::max(segments, 3);
  ShapeBuilder b;
  const int rowLength = segments + 1;
  // The bottom row comes first, so the vertex above s is s + rowLength.
  for (const float y : {-0.5f, 0.5f}) {
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * common::kPi * static_cast<float>(s) / static_cast<float>(segments);
      b.AddVertex(OnCircle(angle, 0.5f, y), {static_cast<float>(s) / static_cast<float>(segments), y + 0.5f});
    }
  }
  for (int s = 0; s < segments; ++s) {
    const float midAngle = 2.0f * common::kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
    const Vec3 outward = OnCircle(midAngle, 1.0f, 0.0f);
    b.AddTriangle(s, s + 1, s + rowLength, outward);
    b.AddTriangle(s + 1, s + rowLength + 1, s + rowLength, outward);
  }
  // The caps add rings of their own, so the rim can keep separate normals for side and cap.
  AddCap(b, segments, 0.5f, Vec3::Up());
  AddCap(b, segments, -0.5f, Vec3::Down());
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Plane() {
  ShapeBuilder b;
  AddQuad(b, Vec3::Zero(), Vec3::Right() * 0.5f, Vec3::Forward() * 0.5f, Vec3::Up());
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> Primitives::Ramp() {
  ShapeBuilder b;
  // v runs from the near edge at y = 0 to the far edge at y = 1; the normal (0, 1, -1) is square
  // to it and may stay unnormalised.
  AddQuad(b, {0.0f, 0.5f, 0.0f}, Vec3::Right() * 0.5f, Vec3{0.0f, 0.5f, 0.5f}, Vec3{0.0f, 1.0f, -1.0f});  // slope
  AddQuad(b, Vec3::Zero(), Vec3::Right() * 0.5f, Vec3::Forward() * 0.5f, Vec3::Down());                // base
  AddQuad(b, {0.0f, 0.5f, 0.5f}, Vec3::Right() * 0.5f, Vec3::Up() * 0.5f, Vec3::Forward());           // far end
  for (const float x : {-0.5f, 0.5f}) {
    const int low = b.AddVertex({x, 0.0f, -0.5f}, {0.0f, 0.0f});
    const int far = b.AddVertex({x, 0.0f, 0.5f}, {1.0f, 0.0f});
    const int top = b.AddVertex({x, 1.0f, 0.5f}, {1.0f, 1.0f});
    // Right() * x points left for x = -0.5 and right for x = 0.5, so the two sides end up wound
    // opposite ways.
    b.AddTriangle(low, far, top, Vec3::Right() * x);
  }
  return b.Finish("Ramp");
}

std::shared_ptr<Mesh> Primitives::Make(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return Box();
    case PrimitiveShape::Sphere: return Sphere();
    case PrimitiveShape::Cylinder: return Cylinder();
    case PrimitiveShape::Plane: return Plane();
    case PrimitiveShape::Ramp: return Ramp();
    case PrimitiveShape::None: break;
  }
  return nullptr;
}

std::shared_ptr<const Mesh> Primitives::Shared(PrimitiveShape shape) {
  // Built at the first call, for all shapes at once, and indexed by the enum's value, so the
  // entries must keep the order of PrimitiveShape.
  static const std::array<std::shared_ptr<const Mesh>, 6> shared{
      nullptr, Make(PrimitiveShape::Box), Make(PrimitiveShape::Sphere), Make(PrimitiveShape::Cylinder),
      Make(PrimitiveShape::Plane), Make(PrimitiveShape::Ramp)};
  return shared[static_cast<std::size_t>(shape)];
}

// Matching is exact, including case. "None" yields PrimitiveShape::None, which differs from the
// empty result for an unknown name.
std::optional<PrimitiveShape> Primitives::ShapeNamed(std::string_view name) {
  for (const PrimitiveShape shape :
       {PrimitiveShape::None, PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Plane,
        PrimitiveShape::Ramp})
    if (NameOf(shape) == name) return shape;
  return std::nullopt;
}

std::string_view Primitives::NameOf(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return "Box";
    case PrimitiveShape::Sphere: return "Sphere";
    case PrimitiveShape::Cylinder: return "Cylinder";
    case PrimitiveShape::Plane: return "Plane";
    case PrimitiveShape::Ramp: return "Ramp";
    case PrimitiveShape::None: break;
  }
  return "None";
}

}  // namespace engine::render
