#pragma once

struct ImDrawList;
struct ImFont;

namespace app::desktop {

struct HudState;

// The heads-up display and what the result screens say, drawn with ImGui's draw lists on the
// UI canvas (its short side 1080 units, engine::ui::UiCanvas) so that everything keeps its
// size against the window's short side in any shape:
// - at the top, "Level N", the progress bar and the length counter beside it, all within
//   kTopUnits of the top edge, clear of the road, which runs up the middle toward the horizon;
// - near the bottom, while a snake waits for its first press, the hint and a hand that moves
//   left and right;
// - behind the result screens' buttons, a dimmed view, the title and the run's figures above
//   the button, appearing with the screen's animation.
class Hud {
 public:
  static constexpr const char* kHint = "Hold to run, drag to steer";
  // The height the top of the display takes, in canvas units.
  static constexpr float kTopUnits = 136.0f;
  // How long a result screen takes to appear, in seconds of game time.
  static constexpr float kAppearSeconds = 0.4f;
  // Where the result screens' text ends, as a share of the canvas height: their buttons sit
  // below it (Templates/UI/*Screen.json).
  static constexpr float kScreenTextBottom = 0.58f;

  // Where things go, in pixels from the top of a display of that size; Draw follows it.
  struct Layout {
    float unit = 1.0f;        // pixels per canvas unit
    float topBottom = 0.0f;   // the level number, the bar and the length counter end here
    float hintTop = 0.0f;     // the hint's text line
    float hintBottom = 0.0f;
    float handTip = 0.0f;     // the hand's fingertip, its highest point
    float titleTop = 0.0f;    // a result screen's title, once it has appeared
    float titleBottom = 0.0f;
    float figuresTop = 0.0f;  // its figures, one line each
    float figuresBottom = 0.0f;
  };
  static Layout LayoutFor(const HudState& state, float displayWidth, float displayHeight);

  static void Draw(const HudState& state, ImDrawList& drawList, ImFont* font, float displayWidth,
                   float displayHeight, float seconds);

 private:
  static void DrawTop(const HudState& state, ImDrawList& drawList, ImFont* font, float unit, float width);
  static void DrawHint(const Layout& layout, ImDrawList& drawList, ImFont* font, float width, float seconds);
  static void DrawResult(const HudState& state, const Layout& layout, ImDrawList& drawList, ImFont* font, float width,
                         float height);
};

}  // namespace app::desktop
