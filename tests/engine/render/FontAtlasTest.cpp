/*
 * Bakes a font file into an atlas and checks its glyphs, its refusals, the decoding of UTF-8 and
 * the layout of text in the world. The tests that need glyphs share a helper that bakes one face
 * with two extra signs; the text test then passes that atlas, its lines and a placement to the
 * layout and measures the vertices appended to a vector.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/WorldText.h"

namespace {

using engine::render::FontAtlas;
using engine::render::WorldText;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A fatal assertion returns nothing and so cannot stand in a function with a result. The helper
// only records the failure, and callers must assert the pointer themselves before using it.
std::shared_ptr<const FontAtlas> Bake() {
  std::string error;
  auto atlas = FontAtlas::Bake(kFont, 48.0f, U"\u2194\u25C9", error);
  EXPECT_NE(atlas, nullptr) << error;
  return atlas;
}

TEST(FontAtlasTest, BakesPrintableTextAndTheExtraSigns) {
  const auto atlas = Bake();
  ASSERT_NE(atlas, nullptr);
  const FontAtlas::Glyph& plus = atlas->Find(U'+');
  EXPECT_GT(plus.advance, 10.0f);
  EXPECT_GT(plus.uv1.x, plus.uv0.x);
  EXPECT_GT(plus.uv1.y, plus.uv0.y);
  const FontAtlas::Glyph& arrow = atlas->Find(U'\u2194');
  // Glyphs are compared by address: a sign that was baked has an entry of its own, while one that
  // was not gives back the very entry of '?'.
  EXPECT_NE(&arrow, &atlas->Find(U'?')) << "the width sign is baked";
  EXPECT_EQ(&atlas->Find(U'\u4E00'), &atlas->Find(U'?')) << "a code point not baked reads as '?'";
  // The glyphs' coverage is in the image.
  int inked = 0;
  for (auto value : atlas->Pixels()) inked += value > 128 ? 1 : 0;
  EXPECT_GT(inked, 1000);
  EXPECT_GT(atlas->Ascent(), 0.0f);
  EXPECT_LT(atlas->Descent(), 0.0f);
}

TEST(FontAtlasTest, AFileThatIsNoFontIsRefusedNamingIt) {
  std::string error;
  EXPECT_EQ(FontAtlas::Bake("/no/such/font.ttf", 32.0f, U"", error), nullptr);
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;
  // This file is not a font, and the message must say so, unlike the bad path above, where it must
  // name the path.
  EXPECT_EQ(FontAtlas::Bake(COIL_CONTENT_DIR "/Configs/GameConfig.json", 32.0f, U"", error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

TEST(FontAtlasTest, Utf8IsDecodedAndMalformedBytesAreReplaced) {
  // A malformed sequence gives one U+FFFD for each byte that cannot be used, and decoding goes on
  // at the next byte. E2 86 lacks its third byte and gives two; C3 followed by '(' gives one, and
  // the '(' is kept.
  const std::pair<std::string, std::u32string> cases[] = {
      {"+5", U"+5"},
      {"\u2194 -30%", U"\u2194 -30%"},
      {"\xE2\x86", U"\uFFFD\uFFFD"},  // cut short
      {"\xFFx", U"\uFFFDx"},
      {"\xC3(", U"\uFFFD("},  // continuation missing
  };
  for (const auto& [text, expected] : cases) {
    std::u32string decoded;
    // The loop has no step of its own: NextCodePoint moves the offset on. It must advance by at
    // least one byte even on malformed input, or the loop would not end.
    for (std::size_t offset = 0; offset < text.size();) decoded += FontAtlas::NextCodePoint(text, offset);
    EXPECT_EQ(decoded, expected) << text;
  }
}

TEST(FontAtlasTest, WorldTextCentresItsLinesOnThePlacement) {
  const auto atlas = Bake();
  ASSERT_NE(atlas, nullptr);
  const WorldText::Line lines[] = {{"+10", {1, 1, 1, 1}}, {"\u2194 -30%", {1, 0, 0, 1}}};
  WorldText::Placement placement;
  placement.centre = {5, 3, 0};
  placement.lineHeight = 2.0f;
  std::vector<engine::render::SpriteVertex> out;
  WorldText::Append(*atlas, lines, placement, out);
  // The lines have 3 and 6 code points. Without the space that leaves 8 quads of 6 vertices, 48 in
  // all, where the count allows for 54.
  ASSERT_EQ(static_cast<int>(out.size()), WorldText::VertexCount(lines, 0.0f) - 6) << "the space has no quad";
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& v : out) {
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    EXPECT_FLOAT_EQ(v.position.z, 0.0f);
  }
  // The tolerance is there because the quads follow the glyphs' own shapes, so their outer edges
  // need not lie evenly around the centre.
  EXPECT_NEAR((minX + maxX) * 0.5f, 5.0f, 0.3f);
  EXPECT_NEAR((minY + maxY) * 0.5f, 3.0f, 0.3f);
  EXPECT_GT(maxY - minY, 2.5f) << "two lines stand one above the other";
  EXPECT_LT(maxY - minY, 4.5f);
  EXPECT_EQ(out.front().color, (engine::render::Color{1, 1, 1, 1})) << "the first line comes first";
  EXPECT_EQ(out.back().color, (engine::render::Color{1, 0, 0, 1}));

  std::vector<engine::render::SpriteVertex> outlined;
  placement.outline = 0.05f;
  WorldText::Append(*atlas, lines, placement, outlined);
  // Each glyph is drawn nine times, eight for the rim and one for the fill, so 48 vertices become
  // 432. With no depth between the copies, their order in the vector decides what ends up on top.
  EXPECT_EQ(outlined.size(), out.size() * 9) << "eight rim copies under the fill";
  EXPECT_EQ(outlined.back().color, out.back().color) << "the fill draws last, over its rim";
}

}  // namespace
