#include "game/level/ScaleSettings.h"

#include "engine/assets/Reflection.h"

namespace game::level {

void ScaleSettings::DescribeFields(engine::assets::FieldList<ScaleSettings>& fields) {
  fields.Field("Width", &ScaleSettings::Width).Field("Length", &ScaleSettings::Length);
}

}  // namespace game::level
