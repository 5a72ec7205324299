/*
 * Enters the render types in a TypeRegistry under the names data files use, sorted by kind: an
 * enum, records for plain data, and components for scene objects.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sky.h"

namespace engine::render {

void RegisterRenderTypes(assets::TypeRegistry& registry) {
  // Content sets MeshHolder's "primitive" field to one of these values. The names repeat those of
  // Primitives::NameOf, so a new shape needs an entry in both.
  registry.AddEnum<PrimitiveShape>("PrimitiveShape", {{"None", PrimitiveShape::None},
                                                      {"Box", PrimitiveShape::Box},
                                                      {"Sphere", PrimitiveShape::Sphere},
                                                      {"Cylinder", PrimitiveShape::Cylinder},
                                                      {"Plane", PrimitiveShape::Plane},
                                                      {"Ramp", PrimitiveShape::Ramp}});
  registry.AddRecord<Material>("Material");
  registry.AddRecord<ParticleEffect>("ParticleEffect");
  registry.AddComponent<MeshHolder>("MeshHolder");
  registry.AddComponent<MeshDrawer>("MeshDrawer");
  registry.AddComponent<Camera>("Camera");
  registry.AddComponent<Sky>("Sky");
}

}  // namespace engine::render
