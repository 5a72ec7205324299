/*
 * Gives the registry the names of two shared enums, then passes the same registry to the input and
 * UI libraries so they add their own types. Each string is the spelling of the value beside it.
 */
#include "engine/assets/EngineTypes.h"

#include "common/SnakeType.h"
#include "common/TriggerType.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine::assets {

void RegisterEngineTypes(TypeRegistry& registry) {
  registry.AddEnum<common::SnakeType>("SnakeType",
                                      {{"Player", common::SnakeType::Player}, {"Enemy", common::SnakeType::Enemy}});
  registry.AddEnum<common::TriggerType>("TriggerType",
                                        {{"Width", common::TriggerType::Width}, {"Length", common::TriggerType::Length}});
  input::RegisterInputTypes(registry);
  ui::RegisterUiTypes(registry);
}

}  // namespace engine::assets
