#pragma once

#include "common/Vec2.h"

namespace engine::ui {

// The canvas that UI units measure: always kReferenceWidth units wide, as tall as the
// screen's aspect ratio makes it, y growing downward from the top-left corner. Layouts thus
// keep their proportions across screen sizes; the renderer draws through the same mapping.
class UiCanvas {
 public:
  static constexpr float kReferenceWidth = 1080.0f;

  // Pixels per UI unit.
  static float Scale(float screenWidth) { return screenWidth > 0.0f ? screenWidth / kReferenceWidth : 1.0f; }
  static common::Vec2 Size(float screenWidth, float screenHeight) {
    return {kReferenceWidth, screenHeight / Scale(screenWidth)};
  }
  static common::Vec2 PixelsToUnits(common::Vec2 pixels, float screenWidth) { return pixels / Scale(screenWidth); }
  static common::Vec2 UnitsToPixels(common::Vec2 units, float screenWidth) { return units * Scale(screenWidth); }
};

}  // namespace engine::ui
