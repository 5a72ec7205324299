/*
 * Draws each switched-on button of a world as a shadow, a rounded body and a centred label.
 * Rectangles are resolved in canvas units and scaled to the display, and the appear value then
 * drives both growth and opacity. The button list and the count are started afresh by each draw.
 */
#include "app/desktop/ButtonOverlay.h"

#include <imgui.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiCanvas.h"

namespace app::desktop {

void ButtonOverlay::Draw(const engine::core::World& world, ImDrawList& drawList, ImFont* font, float displayWidth,
                         float displayHeight, float appear) {
  _drawn = 0;
  _buttons.clear();
  world.FindComponents<engine::ui::Button>(_buttons);
  const float scale = engine::ui::UiCanvas::Scale(displayWidth, displayHeight);
  const common::Vec2 canvas = engine::ui::UiCanvas::Size(displayWidth, displayHeight);
  for (const engine::ui::Button* button : _buttons) {
    if (!button->IsSwitchedOn()) continue;
    const auto rect = button->rect.Resolve(canvas);
    // At appear 0 a button has 85% of its size, at 0.5 it has 92.5%. Only the half size is
    // multiplied, so it grows about a fixed centre.
    const float grow = 0.85f + 0.15f * appear;
    const common::Vec2 centre = (rect.min + rect.max) * 0.5f * scale;
    const common::Vec2 half = (rect.max - rect.min) * 0.5f * scale * grow;
    const ImVec2 min(centre.x - half.x, centre.y - half.y);
    const ImVec2 max(centre.x + half.x, centre.y + half.y);
    // Scales a full opacity and drops the fraction: 240 at appear 0.5 becomes 120.
    const auto alpha = [appear](int full) { return static_cast<int>(static_cast<float>(full) * appear); };
    const ImU32 fill = button->interactable ? IM_COL32(255, 196, 0, alpha(240)) : IM_COL32(150, 150, 150, alpha(200));
    const float rounding = (max.y - min.y) * 0.3f;
    // Drawn before the body, which then covers all of the shadow but the strip below it.
    drawList.AddRectFilled(ImVec2(min.x, min.y + 6.0f * scale), ImVec2(max.x, max.y + 6.0f * scale),
                           IM_COL32(0, 0, 0, alpha(90)), rounding);
    drawList.AddRectFilled(min, max, fill, rounding);
    if (!button->label.empty() && font != nullptr) {
      const float size = (max.y - min.y) * 0.4f;
      const ImVec2 text = font->CalcTextSizeA(size, FLT_MAX, 0.0f, button->label.c_str());
      drawList.AddText(font, size, ImVec2((min.x + max.x - text.x) * 0.5f, (min.y + max.y - text.y) * 0.5f),
                       IM_COL32(40, 30, 10, alpha(255)), button->label.c_str());
    }
    ++_drawn;
  }
}

}  // namespace app::desktop
