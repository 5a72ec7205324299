#pragma once

#include "engine/assets/FieldList.h"

namespace game::level {

// What a body trigger does to the body.
struct ScaleSettings {
  // Added to the body's width multiplier; negative narrows it.
  float Width = 0.0f;
  // Nodes to add at the tail; negative removes nodes from the head end.
  int Length = 0;

  // Editor-set fields: "Width", "Length".
  static void DescribeFields(engine::assets::FieldList<ScaleSettings>& fields);
};

}  // namespace game::level
