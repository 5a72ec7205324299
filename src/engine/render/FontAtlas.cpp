/*
 * Bakes a font file into a one-byte-per-pixel image of glyphs and answers lookups on it. Bake
 * reads and checks the file, gathers the code points, packs their glyphs into a square image, then
 * stores each glyph's texture corners, offsets and advance. LineWidth decodes text with
 * NextCodePoint and adds up the advances that Find returns. The glyph list must stay sorted by
 * code point, because Find uses a binary search. On failure Bake fills `error` and returns null.
 */
#include "engine/render/FontAtlas.h"

// Compiled here with internal linkage, so no other copy of these libraries (the image
// library's, the screens') can clash with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {

constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kLastPrintable = 126;
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kPadding = 2;

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so a true result means at least one byte.
  return !bytes.empty();
}

// Does no bounds check: the caller must know that `bytes` bytes exist from `at` on.
std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | b[at + static_cast<std::size_t>(i)];
  return value;
}

// The rasteriser trusts the table directory it is given, so the file's header and the
// directory are checked here first: a known signature, and every table inside the file.
bool LooksLikeTrueType(const std::vector<unsigned char>& b) {
  constexpr std::size_t kHeader = 12, kRecord = 16;
  if (b.size() < kHeader) return false;
  const std::uint32_t signature = BigEndian(b, 0, 4);
  if (signature != 0x00010000u && signature != 0x74727565u /* true */ && signature != 0x4F54544Fu /* OTTO */)
    return false;
  const std::size_t tables = BigEndian(b, 4, 2);
  if (tables == 0 || b.size() < kHeader + kRecord * tables) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t record = kHeader + kRecord * t;
    // Held in 64 bits so that the sum below cannot wrap: offset 0xFFFFFFF0 plus length 0x20 would
    // come out as 0x10 in 32 bits and pass.
    const std::uint64_t offset = BigEndian(b, record + 8, 4), length = BigEndian(b, record + 12, 4);
    if (offset + length > b.size()) return false;
  }
  return true;
}

}  // namespace

// Needs `offset` to be inside the text. Each call moves it on by at least one byte, so loops over
// a text end; a malformed sequence costs one byte and yields kReplacement, and decoding resumes at
// the next byte.
char32_t FontAtlas::NextCodePoint(std::string_view utf8, std::size_t& offset) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(offset);
  int extra = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07;
  } else {
    ++offset;
    return kReplacement;
  }
  // The sum is the index of the sequence's last byte, which must exist before the loop reads it.
  if (offset + static_cast<std::size_t>(extra) >= utf8.size()) {
    ++offset;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(offset + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++offset;
      return kReplacement;
    }
    // Each following byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 0x29 gives 0xE9.
    code = (code << 6) | (next & 0x3F);
  }
  offset += static_cast<std::size_t>(extra) + 1;
  return code;
}

std::shared_ptr<const FontAtlas> FontAtlas::Bake(const std::filesystem::path& fontFile, float pixelHeight,
                                                 const std::u32string& extraCodePoints, std::string& error) {
  std::vector<unsigned char> font;
  if (!ReadFile(fontFile, font)) {
    error = fontFile.string() + ": the font file cannot be read";
    return nullptr;
  }
  stbtt_fontinfo info;
  if (!LooksLikeTrueType(font) || stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)) == 0) {
    error = fontFile.string() + ": not a TrueType font";
    return nullptr;
  }

  std::vector<int> codePoints;
  for (char32_t c = kFirstPrintable; c <= kLastPrintable; ++c) codePoints.push_back(static_cast<int>(c));
  // Characters the font has no glyph for are left out, so Find answers them with '?'.
  for (char32_t c : extraCodePoints)
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0) codePoints.push_back(static_cast<int>(c));
  // The order is what Find's search relies on, and removing duplicates keeps an extra character
  // that is also printable ASCII from being packed twice.
  std::sort(codePoints.begin(), codePoints.end());
  codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());

  auto atlas = std::make_shared<FontAtlas>();
  atlas->_pixelHeight = pixelHeight;
  std::vector<stbtt_packedchar> packed(codePoints.size());
  stbtt_pack_range range{};
  range.font_size = pixelHeight;
  // The range points into `codePoints` and `packed`, so neither may be resized until packing is
  // over.
  range.array_of_unicode_codepoints = codePoints.data();
  range.num_chars = static_cast<int>(codePoints.size());
  range.chardata_for_range = packed.data();

  bool fitted = false;
  // Tries sides 256, 512, 1024, 2048 and 4096 until all glyphs fit, starting each time from a
  // cleared image.
  for (int side = 256; side <= 4096 && !fitted; side *= 2) {
    atlas->_width = atlas->_height = side;
    atlas->_pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context pack;
    if (stbtt_PackBegin(&pack, atlas->_pixels.data(), side, side, 0, kPadding, nullptr) == 0) break;
    stbtt_PackSetOversampling(&pack, 1, 1);
    fitted = stbtt_PackFontRanges(&pack, font.data(), 0, &range, 1) != 0;
    stbtt_PackEnd(&pack);
  }
  if (!fitted) {
    error = fontFile.string() + ": the glyphs do not fit in a 4096 x 4096 image at this size";
    return nullptr;
  }

  // Converts the font's own units to pixels, so ascent and descent match the baked glyph size.
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->_ascent = static_cast<float>(ascent) * scale;
  atlas->_descent = static_cast<float>(descent) * scale;

  const auto w = static_cast<float>(atlas->_width), h = static_cast<float>(atlas->_height);
  for (std::size_t i = 0; i < codePoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    // The image's row 0 is its top; v runs upward, as textures are sampled.
    g.uv0 = {static_cast<float>(p.x0) / w, 1.0f - static_cast<float>(p.y1) / h};
    // The smaller row y0 is the glyph's upper edge, so it goes to uv1: row 64 of a 256-pixel image
    // gives v = 0.75.
    g.uv1 = {static_cast<float>(p.x1) / w, 1.0f - static_cast<float>(p.y0) / h};
    g.left = p.xoff;
    g.right = p.xoff2;
    // The packer measures y downward from the baseline; negated, a yoff of -12 means a top 12
    // pixels above it.
    g.top = -p.yoff;
    g.bottom = -p.yoff2;
    g.advance = p.xadvance;
    atlas->_glyphs.push_back({static_cast<char32_t>(codePoints[i]), g});
  }
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint) const {
  const auto at = [&](char32_t c) {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), c,
                               [](const Entry& e, char32_t value) { return e.codePoint < value; });
    return it != _glyphs.end() && it->codePoint == c ? &it->glyph : nullptr;
  };
  if (const Glyph* g = at(codePoint)) return *g;
  // Bake puts '?' (63) in every atlas, as it lies within 32 to 126, so this lookup finds an entry
  // in any atlas Bake returned.
  return *at(U'?');
}

float FontAtlas::LineWidth(std::string_view utf8) const {
  float width = 0;
  // NextCodePoint advances `offset`, which is why the loop has no step of its own; an empty text
  // gives 0.
  for (std::size_t offset = 0; offset < utf8.size();) width += Find(NextCodePoint(utf8, offset)).advance;
  return width;
}

}  // namespace engine::render
