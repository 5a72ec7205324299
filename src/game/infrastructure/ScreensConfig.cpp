/*
 * Binds the data field "_screens" to the template list that GetScreenByType searches in order.
 */
#include "game/infrastructure/ScreensConfig.h"

#include "engine/assets/Reflection.h"

namespace game::infrastructure {

void ScreensConfig::DescribeFields(engine::assets::FieldList<ScreensConfig>& fields) {
  fields.Field("_screens", &ScreensConfig::_screens);
}

}  // namespace game::infrastructure
