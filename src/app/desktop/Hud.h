#pragma once

struct ImDrawList;
struct ImFont;

namespace app::desktop {

struct HudState;

// The heads-up display over the road: the level number and the progress bar at the top, the
// "hold to run" hint near the bottom, laid out on the 1080-unit canvas like the screens.
class Hud {
 public:
  static constexpr const char* kHint = "hold to run";

  static void Draw(const HudState& state, ImDrawList& drawList, ImFont* font, float displayWidth,
                   float displayHeight);
};

}  // namespace app::desktop
