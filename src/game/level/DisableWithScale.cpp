#include "game/level/DisableWithScale.h"

#include <type_traits>

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::level {

void DisableWithScale::AxisScaleSettings::DescribeFields(engine::assets::FieldList<AxisScaleSettings>& fields) {
  fields.Field("ShouldScale", &AxisScaleSettings::ShouldScale).Field("AxisValue", &AxisScaleSettings::AxisValue);
}

void DisableWithScale::DescribeFields(engine::assets::FieldList<DisableWithScale>& fields) {
  fields.Field("_objectsToScale", &DisableWithScale::_objectsToScale)
      .Field("_animationCurve", &DisableWithScale::_animationCurve)
      .Field("scaleDuration", &DisableWithScale::scaleDuration)
      .Range(engine::assets::FieldRange::AtLeast(0).Usually(0, 10))
      .Field("_xScale", &DisableWithScale::_xScale)
      .Field("_yScale", &DisableWithScale::_yScale)
      .Field("_zScale", &DisableWithScale::_zScale);
}

void DisableWithScale::StartScale() {
  auto& tweens = GetWorld().System<engine::tween::TweenSystem>();
  _scaleSequence = tweens.NewSequence();
  for (const auto& part : _objectsToScale) {
    engine::core::SceneObject* object = part.Get();
    if (object == nullptr) continue;
    engine::core::Transform& transform = object->GetTransform();
    engine::tween::Tween tween = tweens.ScaleLocal(transform, EndScale(transform), scaleDuration);
    // Found again by its id: a world pointer and an id fit the callback's own storage, where a
    // handle would cost a heap block per part and start, and the component may be gone by then.
    const auto switchOff = [world = &GetWorld(), id = object->InstanceId()] {
      if (engine::core::SceneObject* done = world->FindObjectById(id)) done->SetActive(false);
    };
    static_assert(std::is_trivially_copyable_v<decltype(switchOff)> && sizeof(switchOff) <= 2 * sizeof(void*),
                  "kept inside std::function, without a heap block");
    tween.SetEase(_animationCurve).OnComplete(switchOff);
    _scaleSequence.Join(tween);
  }
}

void DisableWithScale::OnSwitchedOff() { _scaleSequence.Kill(); }

common::Vec3 DisableWithScale::EndScale(const engine::core::Transform& part) const {
  // An axis left alone keeps the part's overall scale as it is now.
  const common::Vec3 current = part.LossyScale();
  return {_xScale.ShouldScale ? _xScale.AxisValue : current.x, _yScale.ShouldScale ? _yScale.AxisValue : current.y,
          _zScale.ShouldScale ? _zScale.AxisValue : current.z};
}

}  // namespace game::level
