/*
 * Draws the top bar, the steering hint and the result screen into an ImGui draw list, over
 * whatever that list already holds. Draw is the way in: it has LayoutFor turn the display size
 * into pixel positions, then hands these to the drawing steps. Sizes are written in canvas units
 * and multiplied by one scale, `unit`, so the picture keeps its proportions on any window. Nothing
 * is remembered between calls: the motion comes from `screenAppear` in the state and from the
 * `seconds` passed in. Later calls paint over earlier ones, so the order of drawing matters
 * throughout.
 */
#include "app/desktop/Hud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "app/desktop/HudState.h"
#include "engine/ui/UiCanvas.h"

namespace app::desktop {

namespace {

constexpr float kWidestText = 980.0f;  // units: text is shrunk to fit a portrait canvas

// The clamp keeps the product within 0 to 255, since a value outside would spill into the other
// channels of the packed colour.
ImU32 White(float alpha) { return IM_COL32(255, 255, 255, static_cast<int>(255.0f * std::clamp(alpha, 0.0f, 1.0f))); }

// The size at which `text` fits `widest` pixels, at most `size`.
float FittingSize(ImFont* font, float size, float widest, const char* text) {
  // Measured without wrapping. Width grows in step with size, so one proportion is enough: 84 high
  // and 1200 wide against a limit of 980 gives 68.6. Empty text has no width and keeps its size,
  // so nothing is divided by zero.
  const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x;
  return width > widest ? size * widest / width : size;
}

// The shadow goes first so the text covers it. Its alpha is half the text's, so both fade
// together.
void TextAt(ImDrawList& drawList, ImFont* font, float size, ImVec2 at, ImU32 color, const char* text) {
  const int alpha = static_cast<int>((color >> IM_COL32_A_SHIFT) & 0xFF);
  drawList.AddText(font, size, ImVec2(at.x + size * 0.05f, at.y + size * 0.05f), IM_COL32(0, 0, 0, alpha / 2), text);
  drawList.AddText(font, size, at, color, text);
}

// Measures at the size it draws with, so text that has to shrink must go through FittingSize
// before it comes here.
void CenteredText(ImDrawList& drawList, ImFont* font, float size, float centreX, float top, ImU32 color,
                  const char* text) {
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
  TextAt(drawList, font, size, ImVec2(centreX - extent.x * 0.5f, top), color, text);
}

// Cubic ease: fast at first, then settling. Halfway through, the result is already 1 - 0.5^3 =
// 0.875. Input outside 0 to 1 holds at the ends.
float EaseOut(float t) {
  const float rest = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - rest * rest * rest;
}

// A pointing hand in outline: palm, raised index finger, thumb, and a ring where it presses.
void DrawHand(ImDrawList& drawList, ImVec2 tip, float unit, float press) {
  const float u = unit;
  const ImU32 fill = IM_COL32(255, 255, 255, 235);
  const ImU32 edge = IM_COL32(40, 40, 60, 220);
  // As `press` goes from 0 to 1 the ring widens from 26 to 48 units and fades out. `press` must
  // stay within that range or the alpha leaves its own.
  drawList.AddCircle(tip, (26.0f + 22.0f * press) * u, IM_COL32(255, 255, 255, static_cast<int>(200 * (1 - press))),
                     0, 5.0f * u);
  const ImVec2 fingerMin(tip.x - 13 * u, tip.y), fingerMax(tip.x + 13 * u, tip.y + 78 * u);
  const ImVec2 palmMin(tip.x - 30 * u, tip.y + 52 * u), palmMax(tip.x + 46 * u, tip.y + 140 * u);
  const ImVec2 thumbMin(tip.x - 52 * u, tip.y + 70 * u), thumbMax(tip.x - 22 * u, tip.y + 116 * u);
  // All three edge shapes are drawn before any fill, so the fills cover the edges where finger,
  // thumb and palm overlap and the hand reads as one outline.
  for (const auto& [min, max, rounding] : {std::tuple{fingerMin, fingerMax, 13.0f}, std::tuple{palmMin, palmMax, 22.0f},
                                           std::tuple{thumbMin, thumbMax, 14.0f}}) {
    drawList.AddRectFilled(ImVec2(min.x - 4 * u, min.y - 4 * u), ImVec2(max.x + 4 * u, max.y + 4 * u), edge,
                           (rounding + 4) * u);
  }
  drawList.AddRectFilled(fingerMin, fingerMax, fill, 13.0f * u);
  drawList.AddRectFilled(palmMin, palmMax, fill, 22.0f * u);
  drawList.AddRectFilled(thumbMin, thumbMax, fill, 14.0f * u);
}

}  // namespace

namespace {

// Canvas units.
constexpr float kHintSize = 52.0f;
// Both distances are measured up from the bottom edge. The hint's line ends 380 - 52 = 328 units
// up, which leaves 38 units above the fingertip.
constexpr float kHintFromBottom = 380.0f;
constexpr float kHandFromBottom = 290.0f;
constexpr float kTitleSize = 84.0f;
constexpr float kFigureSize = 46.0f;
constexpr float kFigureStep = 62.0f;
constexpr float kTitleToFigures = 110.0f;

// Shared by LayoutFor and DrawResult so the panel is as tall as the rows drawn in it. DrawResult
// has room for three rows, so a larger count needs a larger array there.
int FigureLines(const HudState& state) { return state.screen == HudState::Screen::Victory ? 3 : 2; }

}  // namespace

Hud::Layout Hud::LayoutFor(const HudState& state, float displayWidth, float displayHeight) {
  Layout layout;
  const float unit = engine::ui::UiCanvas::Scale(displayWidth, displayHeight);
  layout.unit = unit;
  layout.topBottom = kTopUnits * unit;
  layout.hintTop = displayHeight - kHintFromBottom * unit;
  layout.hintBottom = layout.hintTop + kHintSize * unit;
  layout.handTip = displayHeight - kHandFromBottom * unit;
  // The result slides down into place: it starts 40 units high, is 5 units high at half of
  // `screenAppear`, and ends at zero. The figures hang from the title and move with it.
  const float drop = -40.0f * unit * (1.0f - EaseOut(state.screenAppear));
  layout.titleTop = (displayHeight / unit * 0.33f - 60.0f) * unit + drop;
  layout.titleBottom = layout.titleTop + kTitleSize * unit;
  layout.figuresTop = layout.titleTop + kTitleToFigures * unit;
  layout.figuresBottom = layout.figuresTop + kFigureStep * unit * static_cast<float>(FigureLines(state));
  return layout;
}

void Hud::Draw(const HudState& state, ImDrawList& drawList, ImFont* font, float displayWidth, float displayHeight,
               float seconds) {
  if (font == nullptr) return;
  const Layout layout = LayoutFor(state, displayWidth, displayHeight);
  // The result goes first because it dims the whole display; the level number is then drawn on top
  // at full brightness.
  if (state.screen != HudState::Screen::None) DrawResult(state, layout, drawList, font, displayWidth, displayHeight);
  DrawTop(state, drawList, font, layout.unit, displayWidth);
  if (state.showHint && state.screen == HudState::Screen::None && !state.paused)
    DrawHint(layout, drawList, font, displayWidth, seconds);
}

void Hud::DrawTop(const HudState& state, ImDrawList& drawList, ImFont* font, float unit, float width) {
  const float centreX = width * 0.5f;
  if (state.levelNumber) {
    char text[32];
    std::snprintf(text, sizeof text, "Level %d", *state.levelNumber);
    CenteredText(drawList, font, 52.0f * unit, centreX, 22.0f * unit, White(1.0f), text);
  }
  // The bar and the length leave once a result shows, while the level number stays.
  const bool running = state.screen == HudState::Screen::None;
  if (state.progress && running) {
    // Keeps the fill inside its track: 0.25 fills 130 of the 520 units.
    const float fraction = std::clamp(*state.progress, 0.0f, 1.0f);
    const ImVec2 min(centreX - 260.0f * unit, 92.0f * unit);
    const ImVec2 max(centreX + 260.0f * unit, 118.0f * unit);
    const float rounding = (max.y - min.y) * 0.5f;
    drawList.AddRectFilled(min, max, IM_COL32(0, 0, 0, 110), rounding);
    if (fraction > 0.0f)
      drawList.AddRectFilled(min, ImVec2(min.x + (max.x - min.x) * fraction, max.y), IM_COL32(120, 230, 90, 255),
                             rounding);
    drawList.AddRect(min, max, IM_COL32(255, 255, 255, 200), rounding, 0, 3.0f * unit);
  }
  if (state.length && running) {
    // A green dot for the snake, then its length, just right of the bar.
    const ImVec2 dot(centreX + 292.0f * unit, 105.0f * unit);
    // Centred on the bar's height, halfway between 92 and 118 units.
    drawList.AddCircleFilled(dot, 15.0f * unit, IM_COL32(120, 230, 90, 255));
    drawList.AddCircle(dot, 15.0f * unit, IM_COL32(255, 255, 255, 200), 0, 3.0f * unit);
    char text[16];
    std::snprintf(text, sizeof text, "%d", *state.length);
    TextAt(drawList, font, 40.0f * unit, ImVec2(dot.x + 24.0f * unit, dot.y - 22.0f * unit), White(1.0f), text);
  }
}

void Hud::DrawHint(const Layout& layout, ImDrawList& drawList, ImFont* font, float width, float seconds) {
  const float unit = layout.unit;
  const float centreX = width * 0.5f;
  // A slow pulse of the pill draws the eye without distracting from the road; the words stay
  // solid white.
  const float pulse = 0.5f + 0.5f * std::sin(seconds * 4.0f);
  // Settled before the pill is measured, so the pill's width follows the shrunken words.
  const float size = FittingSize(font, kHintSize * unit, kWidestText * unit, kHint);
  // A dark pill behind the words keeps them readable on the palest road.
  const float halfWidth = font->CalcTextSizeA(size, FLT_MAX, 0.0f, kHint).x * 0.5f + 28.0f * unit;
  // The corner radius, 26 + 12 = 38 units, is half the pill's 76 unit height, which makes its ends
  // round.
  drawList.AddRectFilled(ImVec2(centreX - halfWidth, layout.hintTop - 12.0f * unit),
                         ImVec2(centreX + halfWidth, layout.hintBottom + 12.0f * unit),
                         IM_COL32(20, 24, 40, static_cast<int>(100 + 50 * pulse)), (kHintSize * 0.5f + 12.0f) * unit);
  CenteredText(drawList, font, size, centreX, layout.hintTop, White(1.0f), kHint);
  // The hand drags left and right, pressing down at each end.
  const float swing = std::sin(seconds * 2.2f);
  // The swing's sign gives the side and its size the press: 1 at both ends, 0 in the middle.
  const float press = std::abs(swing);
  DrawHand(drawList, ImVec2(centreX + 150.0f * unit * swing, layout.handTip), unit, press);
}

void Hud::DrawResult(const HudState& state, const Layout& layout, ImDrawList& drawList, ImFont* font, float width,
                     float height) {
  const float unit = layout.unit;
  const float shown = EaseOut(state.screenAppear);
  drawList.AddRectFilled(ImVec2(0, 0), ImVec2(width, height), IM_COL32(10, 12, 30, static_cast<int>(150 * shown)));

  const float centreX = width * 0.5f;
  const float widest = kWidestText * unit;
  char title[64];
  const game::presentation::RunFigures& figures = state.figures;
  if (state.screen == HudState::Screen::Victory) {
    std::snprintf(title, sizeof title, "Level %d complete", figures.levelNumber);
  } else {
    // Passed through "%s" so that a percent sign in the reason is printed as it is; text beyond 63
    // characters is cut.
    std::snprintf(title, sizeof title, "%s", game::presentation::DefeatReasonText(state.defeatReason));
  }
  // All three rows are filled in, but only the first `lineCount` are drawn. The enemies row must
  // stay last, as a defeat leaves it out.
  char lines[3][48];
  const int lineCount = FigureLines(state);
  std::snprintf(lines[0], sizeof lines[0], "Length  %d", figures.length);
  std::snprintf(lines[1], sizeof lines[1], "Time  %.1f s", static_cast<double>(figures.seconds));
  std::snprintf(lines[2], sizeof lines[2], "Enemies swallowed  %d", figures.enemiesSwallowed);

  const float titleTop = layout.titleTop;
  const float titleSize = FittingSize(font, kTitleSize * unit, widest, title);
  const float lineSize = kFigureSize * unit;
  const float lineStep = kFigureStep * unit;
  const float linesTop = layout.figuresTop;
  // Built from the same layout as the rows, so the panel slides and grows with them.
  const float panelBottom = layout.figuresBottom + 10.0f * unit;
  drawList.AddRectFilled(ImVec2(centreX - 520.0f * unit, titleTop - 30.0f * unit),
                         ImVec2(centreX + 520.0f * unit, panelBottom), IM_COL32(0, 0, 0, static_cast<int>(90 * shown)),
                         30.0f * unit);
  const ImU32 titleColor = state.screen == HudState::Screen::Victory
                               ? IM_COL32(255, 214, 60, static_cast<int>(255 * shown))
                               : IM_COL32(255, 120, 110, static_cast<int>(255 * shown));
  CenteredText(drawList, font, titleSize, centreX, titleTop, titleColor, title);
  for (int i = 0; i < lineCount; ++i)
    CenteredText(drawList, font, lineSize, centreX, linesTop + lineStep * static_cast<float>(i), White(shown), lines[i]);
}

}  // namespace app::desktop
