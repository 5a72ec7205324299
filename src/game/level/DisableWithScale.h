#pragma once

#include <vector>

#include "common/Curve.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"

namespace game::level {

// Shrinks a gate's parts away once the gate has fired: every part tweens its local scale to
// the set axis values, all at once, and is deactivated when its own tween ends. Switching the
// component off stops the animation where it is, the parts staying visible.
class DisableWithScale : public engine::core::Component {
 public:
  // The end scale of one axis, or none (the axis keeps the part's overall scale).
  struct AxisScaleSettings {
    bool ShouldScale = false;
    float AxisValue = 0.0f;

    // Editor-set fields: "ShouldScale", "AxisValue".
    static void DescribeFields(engine::assets::FieldList<AxisScaleSettings>& fields);
  };

  DisableWithScale() = default;

  // Editor-set fields: "_objectsToScale" (object references), "_animationCurve" (ease),
  // "scaleDuration" (seconds, 0 to 5), "_xScale", "_yScale", "_zScale".
  static void DescribeFields(engine::assets::FieldList<DisableWithScale>& fields);

  void StartScale();

  // Editor-set.
  std::vector<engine::core::Handle<engine::core::SceneObject>> _objectsToScale;
  common::Curve _animationCurve = common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float scaleDuration = 0.0f;
  AxisScaleSettings _xScale;
  AxisScaleSettings _yScale;
  AxisScaleSettings _zScale;

 protected:
  void OnSwitchedOff() override;

 private:
  common::Vec3 EndScale(const engine::core::Transform& part) const;

  engine::tween::Sequence _scaleSequence;
};

}  // namespace game::level
