/*
 * Checks the built-in meshes from their geometry: the direction of faces and normals, the bounds,
 * and the names that content uses for them. Triangles are read through a helper that follows an
 * index to its position, so winding can be tested against a point inside the shape. The plane is
 * checked by its normals alone.
 */
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace {

using common::Vec3;
using engine::render::Mesh;
using engine::render::PrimitiveShape;
using engine::render::Primitives;
using engine::render::VertexAttribute;

// The corner counts through the index list, not the vertices: corner 4 is the second corner of the
// second triangle.
Vec3 At(const Mesh& mesh, int triangleCorner) {
  return mesh.Positions()[static_cast<std::size_t>(mesh.Triangles()[static_cast<std::size_t>(triangleCorner)])];
}

TEST(PrimitivesTest, BoxHasFlatOutwardFaces) {
  const auto box = Primitives::Box();
  // Six faces with four vertices each make 24, since a corner shared between faces could not hold
  // a flat normal for each. Two triangles per face make 36 indices.
  ASSERT_EQ(box->VertexCount(), 24);
  ASSERT_EQ(box->Triangles().size(), 36u);
  for (int i = 0; i < box->VertexCount(); ++i) {
    const Vec3 p = box->Positions()[static_cast<std::size_t>(i)];
    const Vec3 n = box->Normals()[static_cast<std::size_t>(i)];
    // The normal is the axis of the face the vertex sits on, pointing out.
    EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(common::Dot(n, p), 0.5f, 1e-5f) << "vertex " << i;
    // Together with unit length this admits only the axes: (0.6, 0.8, 0) has length 1 too, but its
    // parts add up to 1.4.
    EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f, 1e-5f) << "vertex " << i;
  }
  EXPECT_EQ(box->GetBounds().Size(), Vec3::One());
}

TEST(PrimitivesTest, ClosedShapesFaceOutward) {
  for (const PrimitiveShape shape :
       {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder, PrimitiveShape::Ramp}) {
    const auto mesh = Primitives::Make(shape);
    const std::string name(Primitives::NameOf(shape));
    ASSERT_TRUE(mesh->HasAttribute(VertexAttribute::Normal)) << name;
    ASSERT_TRUE(mesh->HasAttribute(VertexAttribute::TexCoord0)) << name;
    // The centre of the bounds serves as the inside point. A shape added to this list must have
    // each triangle looking away from that centre, or it fails even when its winding is right.
    const Vec3 inside = mesh->GetBounds().center;
    for (std::size_t t = 0; t < mesh->Triangles().size(); t += 3) {
      const int corner = static_cast<int>(t);
      const Vec3 a = At(*mesh, corner), b = At(*mesh, corner + 1), c = At(*mesh, corner + 2);
      // The cross product points to the side given by the winding, and its length is twice the
      // area, so one vector serves both checks: zero length means a collapsed triangle, a negative
      // dot product one wound the wrong way.
      const Vec3 face = common::Cross(b - a, c - a);
      EXPECT_GT(face.Magnitude(), 0.0f) << name << " triangle " << t / 3 << " has no area";
      EXPECT_GT(common::Dot(face, (a + b + c) / 3.0f - inside), 0.0f) << name << " triangle " << t / 3 << " faces inward";
    }
    for (const Vec3& p : mesh->Positions()) EXPECT_TRUE(mesh->GetBounds().Contains(p)) << name;
    EXPECT_NEAR(mesh->GetBounds().Size().y, 1.0f, 1e-5f) << name;
  }
}

TEST(PrimitivesTest, PlaneFacesUp) {
  const auto plane = Primitives::Plane();
  for (const Vec3& n : plane->Normals()) EXPECT_EQ(n, Vec3::Up());
}

TEST(PrimitivesTest, ShapesAreNamedForContent) {
  EXPECT_EQ(Primitives::ShapeNamed("Cylinder"), PrimitiveShape::Cylinder);
  EXPECT_FALSE(Primitives::ShapeNamed("Cube").has_value());
  // Compares the handles, not the shapes: asking twice must give the same mesh.
  EXPECT_EQ(Primitives::Shared(PrimitiveShape::Sphere), Primitives::Shared(PrimitiveShape::Sphere));
}

}  // namespace
