/*
 * Ties the component class to its type name in the registry the caller passes.
 */
#include "engine/paths/PathTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/paths/PathComponent.h"

namespace engine::paths {

void RegisterPathTypes(assets::TypeRegistry& registry) { registry.AddComponent<PathComponent>("PathComponent"); }

}  // namespace engine::paths
