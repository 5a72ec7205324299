/*
 * Registers the gate components, the records they hold, the collision relay and the level
 * controller under the names that data files use. The two records are plain values kept in
 * component fields, such as _xScale in DisableWithScale.
 */
#include "game/level/LevelTypes.h"

#include "engine/assets/Reflection.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/CollisionHandler.h"
#include "game/level/DisableWithScale.h"
#include "game/level/HeadScaleTrigger.h"
#include "game/level/IScaleTrigger.h"
#include "game/level/LevelController.h"
#include "game/level/ScaleSettings.h"
#include "game/level/TriggersSequence.h"

namespace game::level {

void RegisterLevelTypes(engine::assets::TypeRegistry& registry) {
  registry.AddRecord<ScaleSettings>("ScaleSettings");
  registry.AddRecord<DisableWithScale::AxisScaleSettings>("AxisScaleSettings");
  // This one is an interface with pure virtual methods, so it cannot be created itself;
  // BodyScaleTrigger and HeadScaleTrigger implement it.
  registry.AddComponent<IScaleTrigger>("IScaleTrigger");
  registry.AddComponent<BodyScaleTrigger>("BodyScaleTrigger");
  registry.AddComponent<HeadScaleTrigger>("HeadScaleTrigger");
  registry.AddComponent<DisableWithScale>("DisableWithScale");
  registry.AddComponent<TriggersSequence>("TriggersSequence");
  registry.AddComponent<CollisionHandler>("CollisionHandler");
  registry.AddComponent<LevelController>("LevelController");
}

}  // namespace game::level
