/*
 * Lays out text as textured quads in the plane of the placement's right and up vectors. Append
 * stacks the lines around the centre and runs AppendLine over them, first for the shifted outline
 * copies and then for the fill. AppendLine measures in font pixels and scales to world units only
 * when it places a quad. VertexCount walks the same code points to size the buffer beforehand.
 */
#include "engine/render/WorldText.h"

#include "engine/render/FontAtlas.h"

namespace engine::render {

namespace {

// Directions the outline copies are pushed in: the eight neighbours.
constexpr float kOutlineDirections[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};

int GlyphCount(std::string_view text) {
  int count = 0;
  for (std::size_t offset = 0; offset < text.size(); ++count) FontAtlas::NextCodePoint(text, offset);
  return count;
}

void AppendLine(const FontAtlas& font, std::string_view text, const common::Vec3& lineCentre,
                const WorldText::Placement& p, float unitsPerPixel, const common::Vec2& shift, const Color& color,
                std::vector<SpriteVertex>& out) {
  float pen = -0.5f * font.LineWidth(text);
  // Centre the line's ink vertically on its centre: from the descent to the ascent.
  const float baseline = -0.5f * (font.Ascent() + font.Descent());
  for (std::size_t offset = 0; offset < text.size();) {
    const FontAtlas::Glyph& g = font.Find(FontAtlas::NextCodePoint(text, offset));
    // Glyphs without area, such as a space, add no quad but still advance the pen.
    if (g.right > g.left && g.top > g.bottom) {
      const float cx = (pen + 0.5f * (g.left + g.right)) * unitsPerPixel + shift.x;
      const float cy = (baseline + 0.5f * (g.bottom + g.top)) * unitsPerPixel + shift.y;
      const common::Vec3 centre = lineCentre + p.right * cx + p.up * cy;
      const common::Vec3 halfRight = p.right * (0.5f * (g.right - g.left) * unitsPerPixel);
      const common::Vec3 halfUp = p.up * (0.5f * (g.top - g.bottom) * unitsPerPixel);
      const std::size_t at = out.size();
      // Grow first, then take data(), since resizing may move the buffer.
      out.resize(at + kVerticesPerSprite);
      AppendSprite(out.data() + at, centre, halfRight, halfUp, g.uv0, g.uv1, color);
    }
    pen += g.advance;
  }
}

}  // namespace

int WorldText::VertexCount(std::span<const Line> lines, float outline) {
  int glyphs = 0;
  for (const Line& line : lines) glyphs += GlyphCount(line.text);
  // With an outline each glyph is set nine times, eight rim copies and the fill. Blank glyphs are
  // counted too, so the result is an upper bound.
  const int copies = outline > 0.0f ? 1 + static_cast<int>(std::size(kOutlineDirections)) : 1;
  return glyphs * copies * kVerticesPerSprite;
}

void WorldText::Append(const FontAtlas& font, std::span<const Line> lines, const Placement& p,
                       std::vector<SpriteVertex>& out) {
  // With no lines, size() - 1 below would wrap around; a zero pixel height would divide by zero.
  if (lines.empty() || font.PixelHeight() <= 0.0f) return;
  const float unitsPerPixel = p.lineHeight / font.PixelHeight();
  // Three lines of height 2 get the offsets 2, 0 and -2 along up.
  const float firstLine = 0.5f * static_cast<float>(lines.size() - 1) * p.lineHeight;
  const auto lineCentre = [&](std::size_t i) { return p.centre + p.up * (firstLine - static_cast<float>(i) * p.lineHeight); };
  if (p.outline > 0.0f) {
    const float rim = p.outline * p.lineHeight;
    for (const auto& d : kOutlineDirections)
      for (std::size_t i = 0; i < lines.size(); ++i)
        AppendLine(font, lines[i].text, lineCentre(i), p, unitsPerPixel, {d[0] * rim, d[1] * rim}, p.outlineColor, out);
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    AppendLine(font, lines[i].text, lineCentre(i), p, unitsPerPixel, {0, 0}, lines[i].color, out);
}

}  // namespace engine::render
