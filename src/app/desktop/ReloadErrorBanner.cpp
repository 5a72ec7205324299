/*
 * Draws the list of reload problems as white text on a red strip across the window's top. A first
 * pass measures the wrapped lines to place them and size the strip, a second draws them.
 */
#include "app/desktop/ReloadErrorBanner.h"

#include <imgui.h>

#include <algorithm>

namespace app::desktop {

void ReloadErrorBanner::Draw(const std::vector<std::string>& problems, ImDrawList& drawList, ImFont* font, float width,
                             float height) {
  // Sized by the window's short side, so it reads the same on a phone-shaped and a wide window.
  const float textSize = std::clamp(std::min(width, height) * 0.028f, 11.0f, 22.0f);
  const float pad = textSize * 0.6f;
  const float wrap = width - 2.0f * pad;
  const int shown = std::min<int>(static_cast<int>(problems.size()), kMostLines);
  std::vector<std::string> lines = {"Content not reloaded (the level plays on as it was):"};
  for (int i = 0; i < shown; ++i) lines.push_back(problems[static_cast<std::size_t>(i)]);
  // With 9 problems, six are listed and this line reads "... and 3 more".
  if (static_cast<int>(problems.size()) > shown)
    lines.push_back("... and " + std::to_string(problems.size() - static_cast<std::size_t>(shown)) + " more");

  float y = pad;
  std::vector<float> tops;
  for (const std::string& line : lines) {
    tops.push_back(y);
    // Measured with the same size and wrap width as the drawing below; otherwise long, wrapped
    // problems would overlap the next line.
    y += font->CalcTextSizeA(textSize, FLT_MAX, wrap, line.c_str()).y + textSize * 0.25f;
  }
  // Draw lists paint in order, so the strip goes in before its text.
  drawList.AddRectFilled({0.0f, 0.0f}, {width, y + pad * 0.5f}, IM_COL32(150, 20, 28, 235));
  for (std::size_t i = 0; i < lines.size(); ++i)
    drawList.AddText(font, textSize, {pad, tops[i]}, IM_COL32(255, 255, 255, 255), lines[i].c_str(), nullptr, wrap);
}

}  // namespace app::desktop
