#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::paths {

// Makes "PathComponent" known to data files.
void RegisterPathTypes(assets::TypeRegistry& registry);

}  // namespace engine::paths
