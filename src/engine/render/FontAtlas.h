#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"

namespace engine::render {

// A TrueType font rasterised once into a single-channel coverage image, with where each
// glyph lies in it and how it is placed on a line. Printable ASCII is always baked, plus the
// extra code points asked for (signs such as arrows). Distances are in the atlas's pixels;
// y grows upward from the baseline.
class FontAtlas {
 public:
  struct Glyph {
    common::Vec2 uv0;  // lower left in the image (0..1, v up)
    common::Vec2 uv1;  // upper right
    float left = 0, bottom = 0, right = 0, top = 0;  // quad around the pen at the baseline
    float advance = 0;
  };

  // Nullptr with `error` naming the file and the problem (missing, not a font, too many
  // glyphs for the image).
  static std::shared_ptr<const FontAtlas> Bake(const std::filesystem::path& fontFile, float pixelHeight,
                                               const std::u32string& extraCodePoints, std::string& error);

  // The glyph for a code point; the one for '?' when the font has none baked for it.
  const Glyph& Find(char32_t codePoint) const;
  // How wide a line of UTF-8 text is set (pixels).
  float LineWidth(std::string_view utf8) const;

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Row 0 is the top row of the image.
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  float PixelHeight() const { return _pixelHeight; }
  float Ascent() const { return _ascent; }
  float Descent() const { return _descent; }  // negative: below the baseline

  // The next code point of UTF-8 text at `offset`, which moves past it; U+FFFD for a
  // malformed sequence (one byte is skipped).
  static char32_t NextCodePoint(std::string_view utf8, std::size_t& offset);

 private:
  struct Entry {
    char32_t codePoint;
    Glyph glyph;
  };
  std::vector<Entry> _glyphs;  // sorted by code point
  std::vector<std::uint8_t> _pixels;
  int _width = 0;
  int _height = 0;
  float _pixelHeight = 0;
  float _ascent = 0;
  float _descent = 0;
};

}  // namespace engine::render
