#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/Vec3.h"
#include "engine/assets/AssetError.h"

namespace engine::render {
class Mesh;
}

namespace engine::physics {

// Triangles for a MeshCollider: vertices in the collider's local space and three vertex
// indices per triangle. Immutable once made, so colliders share one with std::shared_ptr.
class CollisionMesh {
 public:
  // Throws std::invalid_argument when the index count is not a multiple of three or an index
  // is out of range.
  CollisionMesh(std::vector<common::Vec3> vertices, std::vector<int> indices);

  // A flat rectangle in the x-z plane, centred on the origin, facing up.
  static std::shared_ptr<const CollisionMesh> Quad(float width, float length);
  // A wedge rising along +z from height 0 at z = -length/2 to `height` at z = +length/2,
  // centred on the origin in x and z, base at y = 0: the sloped top, the base, the back and
  // the two sides.
  static std::shared_ptr<const CollisionMesh> Ramp(float width, float length, float height);
  // The triangles of a drawable mesh.
  static std::shared_ptr<const CollisionMesh> FromMesh(const render::Mesh& mesh);
  // A built-in shape by name: "Ramp" (1 x 1, 1 high) or one of the drawable primitives
  // ("Box", "Sphere", "Cylinder", "Plane"); one shared mesh per name. nullptr for any other name.
  static std::shared_ptr<const CollisionMesh> Primitive(std::string_view name);

  // A mesh file: {"vertices": [[x, y, z], ...], "triangles": [[i, j, k], ...]}. Throws
  // std::runtime_error naming the file and the problem.
  static std::shared_ptr<const CollisionMesh> Load(const std::filesystem::path& file);
  // The same from a parsed document; nullptr with the problem added to `errors`.
  static std::shared_ptr<const CollisionMesh> FromDocument(const nlohmann::json& document, std::string_view file,
                                                           std::vector<assets::AssetError>& errors);

  const std::vector<common::Vec3>& Vertices() const { return _vertices; }
  const std::vector<int>& Indices() const { return _indices; }
  int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }

 private:
  std::vector<common::Vec3> _vertices;
  std::vector<int> _indices;
};

}  // namespace engine::physics
