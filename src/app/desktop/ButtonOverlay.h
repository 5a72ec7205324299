#pragma once

#include <vector>

struct ImDrawList;
struct ImFont;

namespace engine::core {
class World;
}
namespace engine::ui {
class Button;
}

namespace app::desktop {

// Draws the world's switched-on buttons (the result screens') at the rectangles their
// templates give on the UI canvas, with their labels. Clicks are not taken here: the
// engine's button pointer system turns the same pointer into clicks, so drawing and hit
// testing agree by construction.
class ButtonOverlay {
 public:
  // `displayWidth` x `displayHeight` is the size the draw list measures (ImGui's display).
  // `appear` runs from 0 to 1 while the buttons' screen appears: they fade and grow in.
  void Draw(const engine::core::World& world, ImDrawList& drawList, ImFont* font, float displayWidth,
            float displayHeight, float appear = 1.0f);
  // Buttons drawn by the last Draw.
  int DrawnCount() const { return _drawn; }

 private:
  std::vector<engine::ui::Button*> _buttons;  // reused every frame
  int _drawn = 0;
};

}  // namespace app::desktop
