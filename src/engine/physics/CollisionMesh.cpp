/*
 * Builds read-only triangle meshes for collision from built-in shapes, render meshes and JSON.
 * Each route ends in the constructor, which throws unless the indices form whole triangles within
 * the vertices. For JSON, Load parses the file and hands the document to FromDocument, whose
 * readers throw MeshProblem at the first bad value. FromDocument turns that into an AssetError and
 * a null result, and Load turns those into a runtime_error.
 */
#include "engine/physics/CollisionMesh.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine::physics {

using common::Vec3;

CollisionMesh::CollisionMesh(std::vector<Vec3> vertices, std::vector<int> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
  // The checks read the members because the parameters have been moved from. Empty lists pass, as
  // 0 is a multiple of 3.
  if (_indices.size() % 3 != 0)
    throw std::invalid_argument("A collision mesh needs three indices per triangle, got " +
                                std::to_string(_indices.size()));
  for (const int index : _indices)
    if (index < 0 || index >= static_cast<int>(_vertices.size()))
      throw std::invalid_argument("Collision mesh index " + std::to_string(index) + " is outside its " +
                                  std::to_string(_vertices.size()) + " vertices");
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Quad(float width, float length) {
  const float x = width * 0.5f;
  const float z = length * 0.5f;
  // Quad(2, 4) spans x from -1 to 1 and z from -2 to 2 at height 0. The order of the corners
  // matters: for both triangles (b - a) x (c - a) points up, along +y.
  return std::make_shared<const CollisionMesh>(std::vector<Vec3>{{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}},
                                               std::vector<int>{0, 1, 2, 0, 2, 3});
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Ramp(float width, float length, float height) {
  const float x = width * 0.5f;
  const float z = length * 0.5f;
  // 0-3 the base corners, 4-5 the top edge at the far end.
  std::vector<Vec3> vertices{{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {-x, height, z}, {x, height, z}};
  // With positive sizes, the same cross product points outward on every face: up and towards -z on
  // the slope, down on the base. Keep that order when changing a triangle.
  std::vector<int> indices{
      0, 4, 5, 0, 5, 1,  // slope
      0, 1, 2, 0, 2, 3,  // base
      3, 2, 5, 3, 5, 4,  // far end
      0, 3, 4,           // left side
      1, 5, 2,           // right side
  };
  return std::make_shared<const CollisionMesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<const CollisionMesh> CollisionMesh::FromMesh(const render::Mesh& mesh) {
  const auto positions = mesh.Positions();
  const auto triangles = mesh.Triangles();
  // Both lists are copied, so the result does not depend on how long the render mesh lives.
  return std::make_shared<const CollisionMesh>(std::vector<Vec3>(positions.begin(), positions.end()),
                                               std::vector<int>(triangles.begin(), triangles.end()));
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Primitive(std::string_view name) {
  // The ramp is built here and not looked up among the render primitives, so its name is tested
  // first.
  if (name == "Ramp") {
    static const std::shared_ptr<const CollisionMesh> ramp = Ramp(1.0f, 1.0f, 1.0f);
    return ramp;
  }
  const auto shape = render::Primitives::ShapeNamed(name);
  if (!shape) return nullptr;
  // Holds one mesh per shape, so asking again for the same shape returns the same object and
  // colliders can share it.
  static std::vector<std::pair<render::PrimitiveShape, std::shared_ptr<const CollisionMesh>>> shared;
  for (const auto& [known, mesh] : shared)
    if (known == *shape) return mesh;
  const auto drawable = render::Primitives::Shared(*shape);
  // Nothing is stored on this path, so a later call for the shape tries again.
  if (!drawable) return nullptr;
  shared.emplace_back(*shape, FromMesh(*drawable));
  return shared.back().second;
}

namespace {

// A problem at a place in a mesh document.
struct MeshProblem {
  // A path into the document such as /vertices/4/1; empty means the document itself.
  std::string where;
  std::string problem;
};

// MeshProblem does not derive from std::exception, so a handler for that type would miss it;
// FromDocument catches it by its own type.
[[noreturn]] void Fail(std::string where, std::string problem) { throw MeshProblem{std::move(where), std::move(problem)}; }

float ReadNumber(const nlohmann::json& value, const std::string& where) {
  // Whole numbers pass too, so 1 and 1.0 read alike.
  if (!value.is_number()) Fail(where, "expected a number");
  return value.get<float>();
}

std::vector<Vec3> ReadVertices(const nlohmann::json& list) {
  std::vector<Vec3> vertices;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "/vertices/" + std::to_string(i);
    const auto& v = list[i];
    if (!v.is_array() || v.size() != 3) Fail(where, "expected [x, y, z]");
    // A braced list is evaluated from left to right, so the first bad coordinate is the one
    // reported.
    vertices.push_back({ReadNumber(v[0], where + "/0"), ReadNumber(v[1], where + "/1"), ReadNumber(v[2], where + "/2")});
  }
  return vertices;
}

std::vector<int> ReadTriangles(const nlohmann::json& list, std::size_t vertexCount) {
  std::vector<int> indices;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "/triangles/" + std::to_string(i);
    const auto& t = list[i];
    if (!t.is_array() || t.size() != 3) Fail(where, "expected [i, j, k]");
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string at = where + "/" + std::to_string(k);
      // An index written as 2.0 is refused, because the parser stores it as a floating-point
      // number.
      if (!t[k].is_number_integer()) Fail(at, "expected a vertex index");
      // Read wide and range-checked before narrowing: 4294967296 is reported as outside the
      // vertices, where a 32-bit int could have turned it into 0.
      const auto index = t[k].get<long long>();
      if (index < 0 || index >= static_cast<long long>(vertexCount))
        Fail(at, "vertex index " + std::to_string(index) + " is outside the " + std::to_string(vertexCount) +
                     " vertices");
      indices.push_back(static_cast<int>(index));
    }
  }
  return indices;
}

}  // namespace

std::shared_ptr<const CollisionMesh> CollisionMesh::FromDocument(const nlohmann::json& document, std::string_view file,
                                                                 std::vector<assets::AssetError>& errors) {
  try {
    if (!document.is_object()) Fail("", "expected an object with \"vertices\" and \"triangles\"");
    // contains comes first because reading a missing key with [] on a const document is not
    // allowed.
    if (!document.contains("vertices") || !document["vertices"].is_array()) Fail("/vertices", "expected an array");
    if (!document.contains("triangles") || !document["triangles"].is_array()) Fail("/triangles", "expected an array");
    // The vertices are read first because their count is the limit for the triangle indices.
    std::vector<Vec3> vertices = ReadVertices(document["vertices"]);
    std::vector<int> indices = ReadTriangles(document["triangles"], vertices.size());
    return std::make_shared<const CollisionMesh>(std::move(vertices), std::move(indices));
  } catch (const MeshProblem& p) {
    // Reading stops at the first problem, so a bad document adds one error, after those already in
    // the caller's list.
    errors.push_back({std::string(file), p.where, p.problem});
    return nullptr;
  }
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Load(const std::filesystem::path& file) {
  const std::string name = file.generic_string();
  std::ifstream in(file);
  if (!in) throw std::runtime_error(name + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json document;
  try {
    // The last two arguments make the parser throw on bad syntax and skip comments in the text.
    document = nlohmann::json::parse(text.str(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(name + ": not valid JSON (" + e.what() + ")");
  }
  std::vector<assets::AssetError> errors;
  auto mesh = FromDocument(document, name, errors);
  // A null mesh comes with an error pushed just before it, so front() has something to return.
  if (!mesh) throw std::runtime_error(errors.front().Message());
  return mesh;
}

}  // namespace engine::physics
