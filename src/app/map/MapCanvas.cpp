/*
 * Rasterises shapes and text in software into a byte buffer and saves it as a PNG. Every drawing
 * call ends in Blend, the one place that changes pixels after construction, so clipping to the
 * canvas and alpha mixing are settled there. Lines become quads handed to FillConvex, outlines
 * become lines, and discs and rings compute their own soft-edged coverage. Text reads the font
 * file lazily through LoadFont, decodes UTF-8 one code point at a time and blends the glyph
 * bitmaps. Later calls paint over earlier ones, so call order is the stacking order.
 */
#include "app/map/MapCanvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace app::map {

namespace {

// The sans face Debian's fonts-dejavu-core installs (scripts/install-deps.sh asks for it).
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// Twice the signed area of triangle o, a, b; its sign tells on which side of the line from o to a
// the point b lies, and zero means on the line.
float Cross(PixelPoint o, PixelPoint a, PixelPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Floors before the cast because a cast alone rounds toward zero. A box wholly off the canvas
// collapses onto the nearest edge row or column, where the callers' per-pixel tests still decide.
// Needs low <= high, which the constructor's minimum size of 1 guarantees.
int ClampInt(float v, int low, int high) { return std::clamp(static_cast<int>(std::floor(v)), low, high); }

// The next code point of UTF-8 text; a malformed byte reads as U+FFFD and is skipped alone.
int NextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
  // impossible lead. The caller must pass i below text.size().
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps only the lead byte's payload bits. For C3 A9 the length is 2 and the mask 0x1F, leaving
  // 3; the loop then yields (3 << 6) | 0x29 = 0xE9.
  int codepoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (int k = 1; k < length; ++k) {
    // A broken sequence advances by one byte only, so a valid character that starts inside it is
    // still decoded.
    if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    codepoint = (codepoint << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return codepoint;
}

}  // namespace

// The buffer size is computed from the clamped members, which works because _width and _height are
// declared before _pixels. The background's own alpha is ignored: the image starts opaque.
MapCanvas::MapCanvas(int width, int height, MapColor background)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
  for (std::size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = background.r;
    _pixels[i + 1] = background.g;
    _pixels[i + 2] = background.b;
    _pixels[i + 3] = 255;
  }
}

MapColor MapCanvas::Pixel(int x, int y) const {
  // Outside the canvas the answer is a default MapColor, opaque black, not the background.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
  return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
}

void MapCanvas::Blend(int x, int y, MapColor color, float coverage) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  // Coverage and the colour's alpha multiply, so callers may pass coverage below 0 or above 1 and
  // leave the clamping to this line. Half coverage of a colour with alpha 128 mixes in about a
  // quarter of it.
  const float alpha = std::clamp(coverage, 0.0f, 1.0f) * static_cast<float>(color.a) / 255.0f;
  if (alpha <= 0.0f) return;
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4;
  const auto mix = [alpha](std::uint8_t under, std::uint8_t over) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(under) * (1.0f - alpha) + static_cast<float>(over) * alpha));
  };
  // The alpha byte is left alone, so the image stays opaque however translucent the paint.
  _pixels[i] = mix(_pixels[i], color.r);
  _pixels[i + 1] = mix(_pixels[i + 1], color.g);
  _pixels[i + 2] = mix(_pixels[i + 2], color.b);
}

void MapCanvas::FillConvex(std::span<const PixelPoint> corners, MapColor color) {
  if (corners.size() < 3) return;
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const PixelPoint& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The polygon's winding decides which side of each edge is inside.
  float area = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const PixelPoint& a = corners[i];
    const PixelPoint& b = corners[(i + 1) % corners.size()];
    // Shoelace sum, twice the signed area. Corners (0,0), (4,0), (4,4) give 16, so side is 1; the
    // reverse order gives -16 and side -1, which flips the edge tests to match.
    area += a.x * b.y - b.x * a.y;
  }
  // Corners on one line enclose nothing, and a zero area gives no side to test against.
  if (area == 0.0f) return;
  const float side = area > 0.0f ? 1.0f : -1.0f;
  const int x0 = ClampInt(minX, 0, _width - 1), x1 = ClampInt(maxX, 0, _width - 1);
  const int y0 = ClampInt(minY, 0, _height - 1), y1 = ClampInt(maxY, 0, _height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const PixelPoint centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      bool inside = true;
      for (std::size_t i = 0; i < corners.size() && inside; ++i)
        inside = Cross(corners[i], corners[(i + 1) % corners.size()], centre) * side >= 0.0f;
      if (inside) Blend(x, y, color, 1.0f);
    }
  }
}

void MapCanvas::Line(PixelPoint from, PixelPoint to, float thickness, MapColor color) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // At least one pixel thick, since a thinner quad could slip between pixel centres and paint
  // nothing.
  const float half = std::max(thickness, 1.0f) * 0.5f;
  // Too short to have a usable direction; dividing by this length would blow up the normal, so a
  // dot stands in.
  if (length < 1e-4f) {
    Disc(from, half, color);
    return;
  }
  const float nx = -dy / length * half, ny = dx / length * half;
  const PixelPoint quad[4] = {{from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}};
  FillConvex(quad, color);
}

// The modulo joins the last corner back to the first. Each edge is blended separately, so a
// translucent colour comes out denser where edges overlap at the corners.
void MapCanvas::Outline(std::span<const PixelPoint> corners, float thickness, MapColor color) {
  for (std::size_t i = 0; i < corners.size(); ++i) Line(corners[i], corners[(i + 1) % corners.size()], thickness, color);
}

void MapCanvas::Disc(PixelPoint centre, float radius, MapColor color) {
  const int x0 = ClampInt(centre.x - radius, 0, _width - 1), x1 = ClampInt(centre.x + radius, 0, _width - 1);
  const int y0 = ClampInt(centre.y - radius, 0, _height - 1), y1 = ClampInt(centre.y + radius, 0, _height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre.x, dy = static_cast<float>(y) + 0.5f - centre.y;
      // A one-pixel soft edge keeps small discs round.
      Blend(x, y, color, radius + 0.5f - std::sqrt(dx * dx + dy * dy));
    }
  }
}

void MapCanvas::Ring(PixelPoint centre, float radius, float thickness, MapColor color) {
  // Coverage is the smaller of the distances to the two rims plus half a pixel. Radius 5 and
  // thickness 1.5 give rims at 5.75 and 4.25: a pixel 5 away is fully painted, one 6 away gets
  // 0.25.
  const float outer = radius + thickness * 0.5f, inner = std::max(radius - thickness * 0.5f, 0.0f);
  const int x0 = ClampInt(centre.x - outer, 0, _width - 1), x1 = ClampInt(centre.x + outer, 0, _width - 1);
  const int y0 = ClampInt(centre.y - outer, 0, _height - 1), y1 = ClampInt(centre.y + outer, 0, _height - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre.x, dy = static_cast<float>(y) + 0.5f - centre.y;
      const float d = std::sqrt(dx * dx + dy * dy);
      Blend(x, y, color, std::min(outer + 0.5f - d, d - inner + 0.5f));
    }
  }
}

bool MapCanvas::LoadFont() const {
  if (!_fontTried) {
    // Set before opening, so a missing font costs one attempt per canvas and later calls just find
    // _font empty.
    _fontTried = true;
    std::ifstream in(kFontFile, std::ios::binary);
    if (in) _font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return !_font.empty();
}

float MapCanvas::TextWidth(std::string_view text, float pixelHeight) const {
  if (!LoadFont()) return 0.0f;
  stbtt_fontinfo font;
  // The font info points into _font, so those bytes must outlive it; it is rebuilt on each call.
  if (stbtt_InitFont(&font, _font.data(), stbtt_GetFontOffsetForIndex(_font.data(), 0)) == 0) return 0.0f;
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  float width = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, NextCodepoint(text, i), &advance, &bearing);
    // Sums the same scaled advances that move the pen in Text, without kerning, so centring by
    // this width agrees with what is drawn.
    width += static_cast<float>(advance) * scale;
  }
  return width;
}

bool MapCanvas::Text(PixelPoint topLeft, std::string_view text, float pixelHeight, MapColor color) {
  if (!LoadFont()) return false;
  stbtt_fontinfo font;
  if (stbtt_InitFont(&font, _font.data(), stbtt_GetFontOffsetForIndex(_font.data(), 0)) == 0) return false;
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  // Glyph offsets are measured from the baseline, so the top-left corner is moved down by the
  // scaled ascent.
  const float baseline = topLeft.y + static_cast<float>(ascent) * scale;
  float penX = topLeft.x;
  for (std::size_t i = 0; i < text.size();) {
    const int codepoint = NextCodepoint(text, i);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, codepoint, &advance, &bearing);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* glyph = stbtt_GetCodepointBitmap(&font, scale, scale, codepoint, &w, &h, &xoff, &yoff);
    // The pen stays fractional and is rounded per glyph, so rounding errors do not add up along
    // the line.
    const int left = static_cast<int>(std::lround(penX)) + xoff;
    const int top = static_cast<int>(std::lround(baseline)) + yoff;
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx) Blend(left + gx, top + gy, color, glyph[gy * w + gx] / 255.0f);
    stbtt_FreeBitmap(glyph, nullptr);
    penX += static_cast<float>(advance) * scale;
  }
  return true;
}

bool MapCanvas::WritePng(const std::filesystem::path& file, std::string& error) const {
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (stbi_write_png(file.string().c_str(), _width, _height, 4, _pixels.data(), _width * 4) == 0) {
    error = file.string() + ": the map image cannot be written";
    return false;
  }
  return true;
}

}  // namespace app::map
