/*
 * Paints a level plan onto a MapCanvas, back to front. Paint builds one projection from the plan's
 * extent and the image size, draws the grid, then walks the fixed layer order, going through all
 * plan items once per layer and drawing those of that layer's kind. Enemy paths are slotted in
 * between two layers; the run's track and the title come last. World points are Vec2 values whose
 * y holds the world z, and they become pixels through MapProjection::ToPixel, so positions agree
 * between the helpers.
 */
#include "app/map/MapPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app::map {

namespace {

using Kind = PlanItem::Kind;

// Kept free on each side of the level's extent when the scale is chosen; the grid still runs
// through it.
constexpr float kMarginPixels = 28.0f;
constexpr MapColor kGridFine{255, 255, 255, 22};
constexpr MapColor kGridBold{255, 255, 255, 60};
constexpr MapColor kText{255, 255, 255, 255};
constexpr MapColor kLabelShadow{0, 0, 0, 170};
constexpr MapColor kPath{255, 214, 120, 200};

std::vector<PixelPoint> ToPixels(const MapProjection& projection, const std::vector<common::Vec2>& points) {
  std::vector<PixelPoint> pixels;
  pixels.reserve(points.size());
  for (const common::Vec2& p : points) pixels.push_back(projection.ToPixel(p));
  return pixels;
}

// The mean of the corners, not the area centroid; the two agree for rectangles. No points give (0,
// 0) instead of a division by zero.
common::Vec2 Centroid(const std::vector<common::Vec2>& points) {
  common::Vec2 sum;
  for (const common::Vec2& p : points) sum = {sum.x + p.x, sum.y + p.y};
  const float n = static_cast<float>(std::max<std::size_t>(points.size(), 1));
  return {sum.x / n, sum.y / n};
}

// A factor below 1 darkens and one above 1 lightens, with each channel capped at 255. Alpha is
// kept.
MapColor Shade(MapColor color, float factor) {
  const auto scale = [factor](std::uint8_t c) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(c) * factor, 0.0f, 255.0f));
  };
  return {scale(color.r), scale(color.g), scale(color.b), color.a};
}

// Label lines centred on a point, with a shadow so they read on any ground.
void Label(MapCanvas& canvas, PixelPoint centre, const std::vector<std::string>& lines, float height) {
  const float total = height * static_cast<float>(lines.size());
  float y = centre.y - total * 0.5f;
  for (const std::string& line : lines) {
    const float width = canvas.TextWidth(line, height);
    canvas.Text({centre.x - width * 0.5f + 1.0f, y + 1.0f}, line, height, kLabelShadow);
    canvas.Text({centre.x - width * 0.5f, y}, line, height, kText);
    y += height;
  }
}

void DrawGrid(MapCanvas& canvas, const MapProjection& projection) {
  const common::Vec2 low = projection.VisibleMin();
  const common::Vec2 high = projection.VisibleMax();
  // Metre lines only where they are at least a few pixels apart.
  const bool fine = projection.PixelsPerUnit() >= 4.0f;
  // Floor and ceil reach one line past the visible range, and the canvas clips whatever falls
  // outside.
  for (int x = static_cast<int>(std::floor(low.x)); x <= static_cast<int>(std::ceil(high.x)); ++x) {
    if (!fine && x % 10 != 0) continue;
    canvas.Line(projection.ToPixel({static_cast<float>(x), low.y}), projection.ToPixel({static_cast<float>(x), high.y}),
                1.0f, x % 10 == 0 ? kGridBold : kGridFine);
  }
  for (int z = static_cast<int>(std::floor(low.y)); z <= static_cast<int>(std::ceil(high.y)); ++z) {
    if (!fine && z % 10 != 0) continue;
    const PixelPoint left = projection.ToPixel({low.x, static_cast<float>(z)});
    canvas.Line(left, projection.ToPixel({high.x, static_cast<float>(z)}), 1.0f, z % 10 == 0 ? kGridBold : kGridFine);
    // The label hugs the left image edge, just above its line, whatever x range is shown.
    if (z % 10 == 0) canvas.Text({3.0f, left.y - 13.0f}, "z " + std::to_string(z), 12.0f, kGridBold.WithAlpha(200));
  }
}

// The outline is stroked over the fill and straddles its edge, so half its width falls inside. An
// outline width of 0 leaves it out.
void DrawArea(MapCanvas& canvas, const MapProjection& projection, const PlanItem& item, MapColor fill,
              float outlineWidth, MapColor outline) {
  const std::vector<PixelPoint> pixels = ToPixels(projection, item.outline);
  canvas.FillConvex(pixels, fill);
  if (outlineWidth > 0.0f) canvas.Outline(pixels, outlineWidth, outline);
}

void DrawChequered(MapCanvas& canvas, const MapProjection& projection, const PlanItem& item) {
  DrawArea(canvas, projection, item, MapPainter::ColorOf(Kind::Finish), 2.0f, {20, 20, 20, 255});
  // Dark squares a metre apart over the finish's box.
  common::Vec2 low = item.outline.front(), high = item.outline.front();
  for (const common::Vec2& p : item.outline) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // Cells sit on whole world units and are clipped to the box: one starting at x = -2.5 begins
  // with the cell from -3 to -2, cut to -2.5 to -2.
  for (float x = std::floor(low.x); x < high.x; x += 1.0f) {
    for (float z = std::floor(low.y); z < high.y; z += 1.0f) {
      // Compared with 0 and not with 1 because an odd negative sum leaves -1.
      if ((static_cast<int>(x) + static_cast<int>(z)) % 2 != 0) continue;
      const float x0 = std::max(x, low.x), x1 = std::min(x + 1.0f, high.x);
      const float z0 = std::max(z, low.y), z1 = std::min(z + 1.0f, high.y);
      if (x1 <= x0 || z1 <= z0) continue;
      // Half squares keep the finish's own colour readable in the middle of each square.
      const float inset = 0.25f;
      const PixelPoint square[4] = {projection.ToPixel({x0 + inset * (x1 - x0), z0 + inset * (z1 - z0)}),
                                    projection.ToPixel({x1 - inset * (x1 - x0), z0 + inset * (z1 - z0)}),
                                    projection.ToPixel({x1 - inset * (x1 - x0), z1 - inset * (z1 - z0)}),
                                    projection.ToPixel({x0 + inset * (x1 - x0), z1 - inset * (z1 - z0)})};
      canvas.FillConvex(square, {30, 30, 30, 255});
    }
  }
}

// Here the item's outline is a chain of body points, not a closed polygon. Line ends are flat, so
// a disc on each point rounds the joints, and the first point gets a larger, darker disc to stand
// out. Needs at least one point.
void DrawSnake(MapCanvas& canvas, const MapProjection& projection, const PlanItem& item, float width) {
  const std::vector<PixelPoint> pixels = ToPixels(projection, item.outline);
  const MapColor color = MapPainter::ColorOf(item.kind);
  for (std::size_t i = 1; i < pixels.size(); ++i) canvas.Line(pixels[i - 1], pixels[i], width, color);
  for (const PixelPoint& p : pixels) canvas.Disc(p, width * 0.5f, color);
  canvas.Disc(pixels.front(), width * 0.8f, Shade(color, 0.7f));
}

void DrawPath(MapCanvas& canvas, const MapProjection& projection, const std::vector<common::Vec2>& path) {
  const std::vector<PixelPoint> pixels = ToPixels(projection, path);
  // Dashes, so a path never reads as a wall.
  for (std::size_t i = 1; i < pixels.size(); ++i) {
    const PixelPoint a = pixels[i - 1], b = pixels[i];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Counts dashes and gaps together, about 8 pixels each; only even slots are drawn. A 40 pixel
    // segment has 5 slots, painting 0 to 0.2, 0.4 to 0.6 and 0.8 to 1. Below 16 pixels there is
    // one slot, so the segment is solid. The pattern restarts at each path point.
    const int dashes = std::max(1, static_cast<int>(length / 8.0f));
    for (int d = 0; d < dashes; d += 2) {
      const float t0 = static_cast<float>(d) / static_cast<float>(dashes);
      const float t1 = std::min(1.0f, static_cast<float>(d + 1) / static_cast<float>(dashes));
      canvas.Line({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}, 2.0f,
                  kPath);
    }
  }
}

// Blue at the run's start, through green and yellow, to red at its end.
MapColor TimeColor(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float r = std::clamp(2.0f * t, 0.0f, 1.0f);
  // Green peaks at the middle: t = 0 gives 0.4, t = 0.5 gives 1 and t = 1 gives 0.2. With red
  // rising and blue falling over the first half, the middle is pure yellow (255, 255, 0).
  const float g = t < 0.5f ? 0.4f + 1.2f * t : 1.0f - 1.6f * (t - 0.5f);
  const float b = std::clamp(1.0f - 2.0f * t, 0.0f, 1.0f);
  return {static_cast<std::uint8_t>(r * 255.0f), static_cast<std::uint8_t>(g * 255.0f),
          static_cast<std::uint8_t>(b * 255.0f), 255};
}

void DrawTrack(MapCanvas& canvas, const MapProjection& projection, const PlanTrack& track) {
  // Without points the marks are not drawn either.
  if (track.points.empty()) return;
  // The last point's time is taken as the run's length; the lower bound avoids dividing by zero.
  // Each segment is coloured by the time at its later end.
  const float end = std::max(track.points.back().time, 1e-3f);
  for (std::size_t i = 1; i < track.points.size(); ++i)
    canvas.Line(projection.ToPixel(track.points[i - 1].position), projection.ToPixel(track.points[i].position), 3.0f,
                TimeColor(track.points[i].time / end));
  for (const PlanTrack::Mark& mark : track.marks) {
    const PixelPoint p = projection.ToPixel(mark.position);
    canvas.Disc(p, 5.0f, {255, 255, 255, 255});
    canvas.Ring(p, 5.0f, 1.5f, {0, 0, 0, 255});
    canvas.Text({p.x + 12.0f + 1.0f, p.y - 7.0f + 1.0f}, mark.what, 13.0f, kLabelShadow);
    canvas.Text({p.x + 12.0f, p.y - 7.0f}, mark.what, 13.0f, kText);
  }
}

// True when the kind is painted in exactly this layer. The layer indexes kOrder directly, so it
// must stay below the 14 entries, the number Paint holds in kLayers. A new kind needs a place here
// and a larger kLayers, or it is never drawn.
bool IsAbove(Kind kind, int layer) {
  // Paint order, back to front.
  static constexpr Kind kOrder[] = {Kind::DeathVolume, Kind::Road,           Kind::CameraSwitch,    Kind::Finish,
                                    Kind::ObstacleSweep, Kind::RotationElement, Kind::FallingElement, Kind::Obstacle,
                                    Kind::GoodGate,    Kind::BadGate,        Kind::Food,            Kind::Enemy,
                                    Kind::BigEnemy,    Kind::Player};
  return kOrder[layer] == kind;
}

}  // namespace

MapProjection::MapProjection(common::Vec2 worldMin, common::Vec2 worldMax, int width, int height)
    : _centre{(worldMin.x + worldMax.x) * 0.5f, (worldMin.y + worldMax.y) * 0.5f}, _width(width), _height(height) {
  // At least one unit, so a level with no width or depth does not divide by zero.
  const float spanX = std::max(worldMax.x - worldMin.x, 1.0f);
  const float spanZ = std::max(worldMax.y - worldMin.y, 1.0f);
  const float usableX = std::max(static_cast<float>(width) - 2.0f * kMarginPixels, 1.0f);
  const float usableZ = std::max(static_cast<float>(height) - 2.0f * kMarginPixels, 1.0f);
  // The tighter axis sets the scale for both. A world 10 by 10 in a 480x1440 image gets min(424 /
  // 10, 1384 / 10) = 42.4 pixels per unit, and the spare height shows more world beyond the
  // extent.
  _scale = std::min(usableX / spanX, usableZ / spanZ);
}

// World z grows up the image while pixel y grows down, hence the minus. With x from -5 to 5, z
// from 0 to 10 and that 42.4 scale, the point (5, 10) lands on pixel (452, 508).
PixelPoint MapProjection::ToPixel(common::Vec2 worldXz) const {
  return {static_cast<float>(_width) * 0.5f + (worldXz.x - _centre.x) * _scale,
          static_cast<float>(_height) * 0.5f - (worldXz.y - _centre.y) * _scale};
}

// Inverse of ToPixel at the image's edges, so the range includes the margin and any spare room,
// not just the level's extent.
common::Vec2 MapProjection::VisibleMin() const {
  return {_centre.x - static_cast<float>(_width) * 0.5f / _scale, _centre.y - static_cast<float>(_height) * 0.5f / _scale};
}

common::Vec2 MapProjection::VisibleMax() const {
  return {_centre.x + static_cast<float>(_width) * 0.5f / _scale, _centre.y + static_cast<float>(_height) * 0.5f / _scale};
}

// The alpha matters: the sweep and camera switch volumes are faint so that the ground shows
// through. There is no default case, and a value outside the enum falls through to opaque black.
MapColor MapPainter::ColorOf(PlanItem::Kind kind) {
  switch (kind) {
    case Kind::Road: return {214, 196, 160, 255};
    case Kind::Food: return {255, 216, 0, 255};
    case Kind::GoodGate: return {40, 200, 80, 230};
    case Kind::BadGate: return {225, 50, 60, 230};
    case Kind::Obstacle: return {160, 20, 30, 255};
    case Kind::ObstacleSweep: return {220, 40, 40, 60};
    case Kind::RotationElement: return {150, 90, 220, 255};
    case Kind::FallingElement: return {230, 120, 220, 255};
    case Kind::Enemy: return {255, 140, 40, 255};
    case Kind::BigEnemy: return {90, 20, 110, 255};
    case Kind::Finish: return {250, 250, 250, 255};
    case Kind::DeathVolume: return {10, 20, 40, 255};
    case Kind::CameraSwitch: return {80, 230, 255, 50};
    case Kind::Player: return {30, 200, 190, 255};
  }
  return {};
}

MapProjection MapPainter::ProjectionFor(const LevelPlan& plan, int width, int height) {
  // A starting box for Extent to work on, which keeps the projection well defined if it is left as
  // it is.
  common::Vec2 low{-5.0f, 0.0f}, high{5.0f, 10.0f};
  plan.Extent(low, high);
  return MapProjection(low, high, width, height);
}

// Calls ProjectionFor with the same arguments a caller can use, so a caller can find where a world
// point was painted.
MapCanvas MapPainter::Paint(const LevelPlan& plan, int width, int height) {
  MapCanvas canvas(width, height, kWater);
  const MapProjection projection = ProjectionFor(plan, width, height);
  DrawGrid(canvas, projection);
  // Text follows the scale within readable limits: at 42.4 pixels per unit 50.9 is cut to 22, and
  // at 5 the result of 6 is raised to 11.
  const float labelHeight = std::clamp(projection.PixelsPerUnit() * 1.2f, 11.0f, 22.0f);
  const float snakeWidth = std::max(projection.PixelsPerUnit() * 0.6f, 3.0f);

  constexpr int kLayers = 14;
  for (int layer = 0; layer < kLayers; ++layer) {
    for (const PlanItem& item : plan.items) {
      // Drawing helpers take the first point of an outline unchecked, so items without one must be
      // skipped here. Items of one kind keep their plan order, later ones on top.
      if (!IsAbove(item.kind, layer) || item.outline.empty()) continue;
      const MapColor color = ColorOf(item.kind);
      switch (item.kind) {
        case Kind::DeathVolume:
          canvas.Outline(ToPixels(projection, item.outline), 2.0f, color.WithAlpha(160));
          break;
        // The factor runs from 0.73 at a top of -2 or lower to 1.15 at 5 or higher; ground at 0
        // gets 0.85, which turns the road's red of 214 into 181.
        case Kind::Road:
          // Higher ground is lighter: a deck reads above the road beneath it.
          DrawArea(canvas, projection, item, Shade(color, 0.85f + 0.06f * std::clamp(item.top, -2.0f, 5.0f)), 1.0f,
                   Shade(color, 0.6f));
          break;
        case Kind::CameraSwitch:
          DrawArea(canvas, projection, item, color, 1.5f, color.WithAlpha(200));
          Label(canvas, projection.ToPixel(Centroid(item.outline)), item.label, 12.0f);
          break;
        case Kind::Finish:
          DrawChequered(canvas, projection, item);
          break;
        case Kind::ObstacleSweep:
          DrawArea(canvas, projection, item, color, 0.0f, color);
          break;
        case Kind::Food:
          // The disc's size depends on the scale alone, not on the item's outline, and never drops
          // below 3 pixels in radius.
          canvas.Disc(projection.ToPixel(Centroid(item.outline)), std::max(projection.PixelsPerUnit() * 0.45f, 3.0f), color);
          break;
        case Kind::GoodGate:
        case Kind::BadGate:
        {
          // A gate is a thin panel: a thick outline keeps it visible, its label stands just
          // beyond it so the two never cover each other.
          DrawArea(canvas, projection, item, color, 4.0f, color);
          const PixelPoint centre = projection.ToPixel(Centroid(item.outline));
          // Half the label block plus 0.3 of a line, so the gap above the gate's centre is the
          // same for any number of lines. Two lines at height 22 are lifted 28.6 pixels, leaving
          // their bottom 6.6 above the centre.
          const float lift = labelHeight * (0.5f * static_cast<float>(item.label.size()) + 0.3f);
          Label(canvas, {centre.x, centre.y - lift}, item.label, labelHeight);
          break;
        }
        case Kind::Enemy:
        case Kind::BigEnemy:
        case Kind::Player:
          DrawSnake(canvas, projection, item, item.kind == Kind::BigEnemy ? snakeWidth * 1.6f : snakeWidth);
          break;
        // Obstacles, rotation elements and falling elements: a plain fill with a darker rim.
        default:
          DrawArea(canvas, projection, item, color, 1.0f, Shade(color, 0.5f));
          break;
      }
    }
    // Enemy paths go under the enemies but over everything on the ground.
    if (IsAbove(Kind::Food, layer))
      for (const auto& path : plan.enemyPaths) DrawPath(canvas, projection, path);
  }
  // Drawn after all layers, so no item can hide the run.
  DrawTrack(canvas, projection, plan.track);
  // Level indices start at 0 but the title counts from 1.
  const std::string title = "Level " + std::to_string(plan.levelIndex + 1) + "  " + plan.levelName;
  canvas.Text({7.0f, 5.0f}, title, 16.0f, kLabelShadow);
  canvas.Text({6.0f, 4.0f}, title, 16.0f, kText);
  return canvas;
}

}  // namespace app::map
