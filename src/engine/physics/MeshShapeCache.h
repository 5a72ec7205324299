#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/CollisionMesh.h"

namespace engine::physics {

// The triangle tree of each collision mesh in use, built once and shared by every collider of
// that mesh, also across a collider being disabled and enabled again (a road switched by
// visibility). Each collider scales the shared tree with a shape of its own.
class MeshShapeCache {
 public:
  // The tree of `mesh`, which must have triangles; valid while the mesh lives, so the caller
  // keeps a reference to the mesh alongside.
  std::shared_ptr<btBvhTriangleMeshShape> TreeOf(const std::shared_ptr<const CollisionMesh>& mesh);

 private:
  struct Entry {
    std::weak_ptr<const CollisionMesh> mesh;  // weak: the tree must not keep its mesh alive
    std::shared_ptr<btTriangleIndexVertexArray> triangles;
    std::shared_ptr<btBvhTriangleMeshShape> tree;
  };
  std::vector<Entry> _entries;
};

}  // namespace engine::physics
