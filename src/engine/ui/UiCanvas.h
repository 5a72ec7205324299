#pragma once

#include <algorithm>

#include "common/Vec2.h"

namespace engine::ui {

// The canvas that UI units measure: its shorter side is always kReferenceSide units, the
// other as long as the screen's shape makes it, y growing downward from the top-left corner.
// A portrait screen is thus 1080 units wide and a landscape one 1080 units tall, so layouts
// keep their size against the screen's short side in any shape; the renderer draws through
// the same mapping.
class UiCanvas {
 public:
  static constexpr float kReferenceSide = 1080.0f;

  // Pixels per UI unit.
  static float Scale(float screenWidth, float screenHeight) {
    const float shortSide = std::min(screenWidth, screenHeight);
    return shortSide > 0.0f ? shortSide / kReferenceSide : 1.0f;
  }
  static common::Vec2 Size(float screenWidth, float screenHeight) {
    const float scale = Scale(screenWidth, screenHeight);
    return {screenWidth / scale, screenHeight / scale};
  }
  static common::Vec2 PixelsToUnits(common::Vec2 pixels, float screenWidth, float screenHeight) {
    return pixels / Scale(screenWidth, screenHeight);
  }
  static common::Vec2 UnitsToPixels(common::Vec2 units, float screenWidth, float screenHeight) {
    return units * Scale(screenWidth, screenHeight);
  }
};

}  // namespace engine::ui
