#pragma once

#include "common/Vec2.h"
#include "engine/assets/FieldList.h"

namespace engine::ui {

// Where a user-interface element sits, in UI units, relative to the canvas it is drawn on
// (the screen, with y growing downward from the top-left corner). The anchor is a point of
// the canvas as a fraction of its size ((0, 0) top-left, (1, 1) bottom-right); the element's
// pivot, a fraction of its own size, is placed at the anchor plus the offset.
struct AnchoredRect {
  common::Vec2 anchor{0.5f, 0.5f};
  common::Vec2 pivot{0.5f, 0.5f};
  common::Vec2 offset;         // UI units from the anchor to the pivot
  common::Vec2 size{200.0f, 80.0f};  // UI units

  // The rectangle on a canvas of the given size: top-left corner and bottom-right corner.
  struct Resolved {
    common::Vec2 min;
    common::Vec2 max;
    bool Contains(common::Vec2 point) const;
  };
  Resolved Resolve(common::Vec2 canvasSize) const;

  // Templates write it as {"anchor": [x, y], "pivot": [x, y], "offset": [x, y], "size": [w, h]}.
  static void DescribeFields(assets::FieldList<AnchoredRect>& fields);
};

}  // namespace engine::ui
