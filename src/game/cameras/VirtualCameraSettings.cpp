/*
 * Names the fields of one camera entry for data files; the range of 0 to 10 follows BlendDuration
 * in the chain and describes that field.
 */
#include "game/cameras/VirtualCameraSettings.h"

#include "engine/assets/Reflection.h"

namespace game::cameras {

void VirtualCameraSettings::DescribeFields(engine::assets::FieldList<VirtualCameraSettings>& fields) {
  fields.Field("Index", &VirtualCameraSettings::Index)
      .Field("Camera", &VirtualCameraSettings::Camera)
      .Field("BlendDuration", &VirtualCameraSettings::BlendDuration)
      .Range(engine::assets::FieldRange::Any().Usually(0, 10))
      .Field("TriggerKey", &VirtualCameraSettings::TriggerKey);
}

}  // namespace game::cameras
