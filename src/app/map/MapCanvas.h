#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app::map {

// An RGBA colour with straight alpha; alpha 255 paints over, less blends.
struct MapColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr MapColor WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  bool operator==(const MapColor&) const = default;
};

// A point on the canvas in pixels; y grows downward.
struct PixelPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// A plain software canvas for level maps: filled convex polygons, thick lines, discs and text,
// blended into an RGBA image that is written as a PNG. It needs no display and no GL.
class MapCanvas {
 public:
  MapCanvas(int width, int height, MapColor background);

  int Width() const { return _width; }
  int Height() const { return _height; }
  MapColor Pixel(int x, int y) const;

  // Any convex polygon (either winding); pixels whose centre lies inside are painted.
  void FillConvex(std::span<const PixelPoint> corners, MapColor color);
  void Line(PixelPoint from, PixelPoint to, float thickness, MapColor color);
  void Outline(std::span<const PixelPoint> corners, float thickness, MapColor color);
  void Disc(PixelPoint centre, float radius, MapColor color);
  void Ring(PixelPoint centre, float radius, float thickness, MapColor color);

  // UTF-8 text with its top-left corner at `topLeft`, `pixelHeight` tall, in the canvas's font.
  // Without a font (none found on the machine) nothing is drawn and false is returned.
  bool Text(PixelPoint topLeft, std::string_view text, float pixelHeight, MapColor color);
  // The width the text would take, 0 without a font.
  float TextWidth(std::string_view text, float pixelHeight) const;

  // False, with `error` naming the file, when the PNG cannot be written.
  bool WritePng(const std::filesystem::path& file, std::string& error) const;

 private:
  void Blend(int x, int y, MapColor color, float coverage);
  bool LoadFont() const;

  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;  // RGBA rows, top row first
  mutable std::vector<unsigned char> _font;
  mutable bool _fontTried = false;
};

}  // namespace app::map
