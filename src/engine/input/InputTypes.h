#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::input {

// Key (by KeyName, "C", "1", "Space") for editor-set key fields. Called by RegisterEngineTypes.
void RegisterInputTypes(assets::TypeRegistry& registry);

}  // namespace engine::input
