#pragma once

namespace engine::assets {
class ResourceStore;
}

namespace engine::physics {

// Lets the store load collision mesh files by resource path ("Meshes/Road"), so "mesh" fields
// of MeshCollider components resolve.
void AddPhysicsLoaders(assets::ResourceStore& store);

}  // namespace engine::physics
