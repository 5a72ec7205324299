/*
 * Registers the two numbers of a body trigger under their field names, with a usual range for
 * Width and a limit of MAX_NODES either way for Length.
 */
#include "game/level/ScaleSettings.h"

#include "engine/assets/Reflection.h"
#include "game/configs/SnakeConfig.h"

namespace game::level {

void ScaleSettings::DescribeFields(engine::assets::FieldList<ScaleSettings>& fields) {
  using Range = engine::assets::FieldRange;
  fields.Field("Width", &ScaleSettings::Width)
      .Range(Range::Any().Usually(-3, 3))
      .Field("Length", &ScaleSettings::Length)
      .Range(Range::Between(-configs::SnakeConfig::MAX_NODES, configs::SnakeConfig::MAX_NODES).Usually(-100, 100));
}

}  // namespace game::level
