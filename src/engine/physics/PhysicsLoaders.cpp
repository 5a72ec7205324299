/*
 * Registers a captureless loader that hands a parsed JSON document, with its source's file and
 * errors, to CollisionMesh::FromDocument.
 */
#include "engine/physics/PhysicsLoaders.h"

#include "engine/assets/ResourceStore.h"
#include "engine/physics/CollisionMesh.h"

namespace engine::physics {

void AddPhysicsLoaders(assets::ResourceStore& store) {
  store.AddLoader<CollisionMesh>([](const nlohmann::json& document, assets::AssetSource& source) {
    return CollisionMesh::FromDocument(document, source.file, source.errors);
  });
}

}  // namespace engine::physics
