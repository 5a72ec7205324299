#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::render {

// Makes the drawing components, the material asset and the primitive shapes known to data
// files: "MeshHolder", "MeshDrawer", "Camera", "Sky", "Material", "PrimitiveShape".
void RegisterRenderTypes(assets::TypeRegistry& registry);

}  // namespace engine::render
