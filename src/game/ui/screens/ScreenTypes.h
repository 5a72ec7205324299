#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::ui::screens {

// Makes the result screens and the developer reset button known to data files by name.
void RegisterScreenTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::ui::screens
