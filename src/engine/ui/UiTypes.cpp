/*
 * Registers the interface types for templates, the button as a component and its placement as a
 * record.
 */
#include "engine/ui/UiTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Button.h"

namespace engine::ui {

void RegisterUiTypes(assets::TypeRegistry& registry) {
  registry.AddRecord<AnchoredRect>("AnchoredRect");
  registry.AddComponent<Button>("Button");
}

}  // namespace engine::ui
