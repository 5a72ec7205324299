/*
 * Paints shapes and text on small black canvases and reads single pixels back. Shapes are checked
 * at points inside and outside them, and text by counting inked pixels, so the tests do not depend
 * on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include "app/map/MapCanvas.h"

namespace app::map {
namespace {

constexpr MapColor kBlack{0, 0, 0, 255};
constexpr MapColor kRed{255, 0, 0, 255};

TEST(MapCanvasTest, ConvexPolygonsFillTheirInsideInEitherWinding) {
  MapCanvas canvas(40, 40, kBlack);
  const PixelPoint clockwise[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  const PixelPoint counter[] = {{0, 0}, {0, 5}, {5, 5}, {5, 0}};
  // The two squares do not overlap, so each winding is proved by a pixel of its own. Pixel (9, 20)
  // lies just left of the larger square's edge.
  canvas.FillConvex(clockwise, kRed);
  canvas.FillConvex(counter, kRed);
  EXPECT_EQ(canvas.Pixel(20, 20), kRed);
  EXPECT_EQ(canvas.Pixel(2, 2), kRed);
  EXPECT_EQ(canvas.Pixel(35, 20), kBlack);
  EXPECT_EQ(canvas.Pixel(9, 20), kBlack);
}

TEST(MapCanvasTest, TranslucentPaintBlendsWithWhatIsUnder) {
  MapCanvas canvas(4, 4, kBlack);
  canvas.Disc({2, 2}, 3.0f, kRed.WithAlpha(128));
  const MapColor blended = canvas.Pixel(2, 2);
  // Red at alpha 128 over black gives 255 * 128 / 255 = 128, with 1 allowed for rounding.
  EXPECT_NEAR(blended.r, 128, 1);
  EXPECT_EQ(blended.g, 0);
}

TEST(MapCanvasTest, TextLeavesInkInItsBox) {
  MapCanvas canvas(80, 30, kBlack);
  ASSERT_TRUE(canvas.Text({2, 2}, "+5", 20.0f, kRed)) << "the DejaVu font is missing";
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) inked += canvas.Pixel(x, y).r > 128 ? 1 : 0;
  EXPECT_GT(inked, 20);
  EXPECT_GT(canvas.TextWidth("+5", 20.0f), canvas.TextWidth("5", 20.0f));
}

TEST(MapCanvasTest, GateSignsAreDecodedFromUtf8AndBrokenBytesDoNotStopTheLine) {
  MapCanvas canvas(120, 30, kBlack);
  // The width sign is one glyph, not three bytes' worth of them.
  EXPECT_LT(canvas.TextWidth("\u2194", 20.0f), canvas.TextWidth("\xE2\x86", 20.0f) + canvas.TextWidth("x", 20.0f));
  EXPECT_GT(canvas.TextWidth("\u2194", 20.0f), 0.0f);
  // The byte 0xFF never occurs in valid UTF-8. Text must still succeed and draw the characters
  // after it.
  ASSERT_TRUE(canvas.Text({2, 2}, "\xFF+5", 20.0f, kRed));
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) inked += canvas.Pixel(x, y).r > 128 ? 1 : 0;
  EXPECT_GT(inked, 20);
}

}  // namespace
}  // namespace app::map
