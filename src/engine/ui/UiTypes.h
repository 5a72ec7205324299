#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::ui {

// Button (component) and AnchoredRect (record) for templates. Called by RegisterEngineTypes.
void RegisterUiTypes(assets::TypeRegistry& registry);

}  // namespace engine::ui
