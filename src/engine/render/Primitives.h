#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine::render {

// None stands for "no built-in mesh" in data files.
enum class PrimitiveShape { None, Box, Sphere, Cylinder, Plane, Ramp };

// Built-in meshes for content with normals, texture coordinates and bounds, every triangle
// facing outward:
//  - Box: 1 x 1 x 1, flat faces (4 vertices per face);
//  - Sphere: diameter 1;
//  - Cylinder: diameter 1, height 1 along y, flat caps;
//  - Plane: 1 x 1 in x and z, facing up;
//  - Ramp: a wedge 1 wide (x) and 1 long (z) standing on y = 0, rising from its near edge
//    (z = -0.5) to a height of 1 at its far end (z = 0.5): the collider shape "Ramp".
// All but the ramp are centred on the origin.
class Primitives {
 public:
  // A new mesh of the shape, for callers that change it; nullptr for None.
  static std::shared_ptr<Mesh> Make(PrimitiveShape shape);
  // One mesh per shape shared by everything that shows it unchanged; nullptr for None.
  static std::shared_ptr<const Mesh> Shared(PrimitiveShape shape);
  // "None", "Box", "Sphere", "Cylinder", "Plane", "Ramp"; nothing for any other name.
  static std::optional<PrimitiveShape> ShapeNamed(std::string_view name);
  static std::string_view NameOf(PrimitiveShape shape);

  static std::shared_ptr<Mesh> Box();
  static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Cylinder(int segments = 24);
  static std::shared_ptr<Mesh> Plane();
  static std::shared_ptr<Mesh> Ramp();
};

}  // namespace engine::render
