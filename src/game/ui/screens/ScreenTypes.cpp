/*
 * Registers the screen components under their data file names.
 */
#include "game/ui/screens/ScreenTypes.h"

#include "engine/assets/Reflection.h"
#include "game/ui/screens/DevContent.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/ScreenBase.h"
#include "game/ui/screens/VictoryScreen.h"

namespace game::ui::screens {

void RegisterScreenTypes(engine::assets::TypeRegistry& registry) {
  // ScreenBase has pure virtual methods, so no object can be made of it alone, only of the screens
  // that derive from it.
  registry.AddComponent<ScreenBase>("ScreenBase");
  registry.AddComponent<LoseScreen>("LoseScreen");
  registry.AddComponent<VictoryScreen>("VictoryScreen");
  registry.AddComponent<DevContent>("DevContent");
}

}  // namespace game::ui::screens
