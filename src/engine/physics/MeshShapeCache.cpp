#include "engine/physics/MeshShapeCache.h"

#include <algorithm>

namespace engine::physics {

std::shared_ptr<btBvhTriangleMeshShape> MeshShapeCache::TreeOf(const std::shared_ptr<const CollisionMesh>& mesh) {
  // Trees of meshes that are gone point at freed vertices; drop them before anything else.
  std::erase_if(_entries, [](const Entry& e) { return e.mesh.expired(); });
  for (const Entry& entry : _entries)
    if (entry.mesh.lock() == mesh) return entry.tree;

  auto& vertices = const_cast<std::vector<common::Vec3>&>(mesh->Vertices());  // Bullet only reads them
  auto& indices = const_cast<std::vector<int>&>(mesh->Indices());
  Entry entry;
  entry.mesh = mesh;
  entry.triangles = std::make_shared<btTriangleIndexVertexArray>(
      mesh->TriangleCount(), indices.data(), static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size()),
      &vertices[0].x, static_cast<int>(sizeof(common::Vec3)));
  // The tree reads the triangle array, so the tree's deleter keeps the array alive with it.
  auto* tree = new btBvhTriangleMeshShape(entry.triangles.get(), true);
  entry.tree = std::shared_ptr<btBvhTriangleMeshShape>(tree, [triangles = entry.triangles](btBvhTriangleMeshShape* t) {
    delete t;
  });
  _entries.push_back(entry);
  return entry.tree;
}

}  // namespace engine::physics
