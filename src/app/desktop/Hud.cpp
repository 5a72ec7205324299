#include "app/desktop/Hud.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/desktop/HudState.h"
#include "engine/ui/UiCanvas.h"

namespace app::desktop {

namespace {

void CenteredText(ImDrawList& drawList, ImFont* font, float size, float centreX, float top, ImU32 color,
                  const char* text) {
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
  const ImVec2 at(centreX - extent.x * 0.5f, top);
  drawList.AddText(font, size, ImVec2(at.x + size * 0.05f, at.y + size * 0.05f), IM_COL32(0, 0, 0, 120), text);
  drawList.AddText(font, size, at, color, text);
}

}  // namespace

void Hud::Draw(const HudState& state, ImDrawList& drawList, ImFont* font, float displayWidth, float displayHeight) {
  if (font == nullptr) return;
  const float unit = engine::ui::UiCanvas::Scale(displayWidth);
  const float centreX = displayWidth * 0.5f;

  if (state.levelNumber) {
    char text[32];
    std::snprintf(text, sizeof text, "Level %d", *state.levelNumber);
    CenteredText(drawList, font, 64.0f * unit, centreX, 50.0f * unit, IM_COL32(255, 255, 255, 255), text);
  }
  if (state.progress) {
    const float fraction = std::clamp(*state.progress, 0.0f, 1.0f);
    const ImVec2 min(centreX - 300.0f * unit, 135.0f * unit);
    const ImVec2 max(centreX + 300.0f * unit, 165.0f * unit);
    const float rounding = (max.y - min.y) * 0.5f;
    drawList.AddRectFilled(min, max, IM_COL32(0, 0, 0, 110), rounding);
    if (fraction > 0.0f)
      drawList.AddRectFilled(min, ImVec2(min.x + (max.x - min.x) * fraction, max.y), IM_COL32(120, 230, 90, 255),
                             rounding);
    drawList.AddRect(min, max, IM_COL32(255, 255, 255, 200), rounding, 0, 3.0f * unit);
  }
  if (state.showHint) {
    // A slow pulse draws the eye without distracting from the road.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(ImGui::GetTime()) * 4.0f);
    const auto alpha = static_cast<int>(255.0f * pulse);
    CenteredText(drawList, font, 72.0f * unit, centreX, displayHeight * 0.78f, IM_COL32(255, 255, 255, alpha), kHint);
  }
}

}  // namespace app::desktop
