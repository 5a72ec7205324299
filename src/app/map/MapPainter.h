#pragma once

#include "app/map/LevelPlan.h"
#include "app/map/MapCanvas.h"

namespace app::map {

// From world x and z to the pixels of a map: the level's extent fitted into the image with a
// margin, the far end of the road at the top, +x to the right, one scale for both axes.
class MapProjection {
 public:
  MapProjection(common::Vec2 worldMin, common::Vec2 worldMax, int width, int height);

  PixelPoint ToPixel(common::Vec2 worldXz) const;
  float PixelsPerUnit() const { return _scale; }
  // The world x and z range the image shows.
  common::Vec2 VisibleMin() const;
  common::Vec2 VisibleMax() const;

 private:
  common::Vec2 _centre;
  float _scale = 1.0f;
  int _width;
  int _height;
};

// Draws a level plan: water, a metre grid, roads shaded by height, the volumes, gates with
// their labels, obstacles and their sweep, rotation elements, enemies and their paths, the
// player, and a run's track coloured by time with its marks.
class MapPainter {
 public:
  // The colours a map uses for each kind of thing; tests look for them.
  static MapColor ColorOf(PlanItem::Kind kind);
  static constexpr MapColor kWater{46, 104, 150, 255};

  static MapProjection ProjectionFor(const LevelPlan& plan, int width, int height);
  static MapCanvas Paint(const LevelPlan& plan, int width, int height);
};

}  // namespace app::map
