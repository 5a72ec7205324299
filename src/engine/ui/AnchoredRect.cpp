/*
 * Turns an anchored placement into corner coordinates on a given canvas, tests points against
 * them, and names the members for data files.
 */
#include "engine/ui/AnchoredRect.h"

#include "engine/assets/Reflection.h"

namespace engine::ui {

// All four edges count as inside, so a point on the shared edge of two touching rectangles is in
// both.
bool AnchoredRect::Resolved::Contains(common::Vec2 point) const {
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

AnchoredRect::Resolved AnchoredRect::Resolve(common::Vec2 canvasSize) const {
  // With the default members on a 1080 by 1920 canvas the pivot lands at (540, 960), giving
  // corners (440, 920) and (640, 1000).
  const common::Vec2 pivotAt{anchor.x * canvasSize.x + offset.x, anchor.y * canvasSize.y + offset.y};
  const common::Vec2 min{pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y};
  return {min, min + size};
}

void AnchoredRect::DescribeFields(assets::FieldList<AnchoredRect>& fields) {
  fields.Field("anchor", &AnchoredRect::anchor)
      .Field("pivot", &AnchoredRect::pivot)
      .Field("offset", &AnchoredRect::offset)
      .Field("size", &AnchoredRect::size);
}

}  // namespace engine::ui
