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
  return std::make_shared<const CollisionMesh>(std::vector<Vec3>{{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}},
                                               std::vector<int>{0, 1, 2, 0, 2, 3});
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Ramp(float width, float length, float height) {
  const float x = width * 0.5f;
  const float z = length * 0.5f;
  // 0-3 the base corners, 4-5 the top edge at the far end.
  std::vector<Vec3> vertices{{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {-x, height, z}, {x, height, z}};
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
  return std::make_shared<const CollisionMesh>(std::vector<Vec3>(positions.begin(), positions.end()),
                                               std::vector<int>(triangles.begin(), triangles.end()));
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Primitive(std::string_view name) {
  if (name == "Ramp") {
    static const std::shared_ptr<const CollisionMesh> ramp = Ramp(1.0f, 1.0f, 1.0f);
    return ramp;
  }
  const auto shape = render::Primitives::ShapeNamed(name);
  if (!shape) return nullptr;
  static std::vector<std::pair<render::PrimitiveShape, std::shared_ptr<const CollisionMesh>>> shared;
  for (const auto& [known, mesh] : shared)
    if (known == *shape) return mesh;
  const auto drawable = render::Primitives::Shared(*shape);
  if (!drawable) return nullptr;
  shared.emplace_back(*shape, FromMesh(*drawable));
  return shared.back().second;
}

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& where, const std::string& problem) {
  throw std::runtime_error(file.generic_string() + ": " + where + ": " + problem);
}

float ReadNumber(const nlohmann::json& value, const std::filesystem::path& file, const std::string& where) {
  if (!value.is_number()) Fail(file, where, "expected a number");
  return value.get<float>();
}

}  // namespace

std::shared_ptr<const CollisionMesh> CollisionMesh::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) Fail(file, "/", "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.str(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    Fail(file, "/", std::string("not valid JSON (") + e.what() + ")");
  }
  if (!root.is_object()) Fail(file, "/", "expected an object with \"vertices\" and \"triangles\"");
  if (!root.contains("vertices") || !root["vertices"].is_array()) Fail(file, "/vertices", "expected an array");
  if (!root.contains("triangles") || !root["triangles"].is_array()) Fail(file, "/triangles", "expected an array");

  std::vector<Vec3> vertices;
  const auto& jsonVertices = root["vertices"];
  for (std::size_t i = 0; i < jsonVertices.size(); ++i) {
    const std::string where = "/vertices/" + std::to_string(i);
    const auto& v = jsonVertices[i];
    if (!v.is_array() || v.size() != 3) Fail(file, where, "expected [x, y, z]");
    vertices.push_back({ReadNumber(v[0], file, where + "/0"), ReadNumber(v[1], file, where + "/1"),
                        ReadNumber(v[2], file, where + "/2")});
  }
  std::vector<int> indices;
  const auto& triangles = root["triangles"];
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const std::string where = "/triangles/" + std::to_string(i);
    const auto& t = triangles[i];
    if (!t.is_array() || t.size() != 3) Fail(file, where, "expected [i, j, k]");
    for (std::size_t k = 0; k < 3; ++k) {
      if (!t[k].is_number_integer()) Fail(file, where + "/" + std::to_string(k), "expected a vertex index");
      const auto index = t[k].get<long long>();
      if (index < 0 || index >= static_cast<long long>(vertices.size()))
        Fail(file, where + "/" + std::to_string(k),
             "vertex index " + std::to_string(index) + " is outside the " + std::to_string(vertices.size()) +
                 " vertices");
      indices.push_back(static_cast<int>(index));
    }
  }
  return std::make_shared<const CollisionMesh>(std::move(vertices), std::move(indices));
}

}  // namespace engine::physics
