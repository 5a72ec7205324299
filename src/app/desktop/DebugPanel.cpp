#include "app/desktop/DebugPanel.h"

#include <imgui.h>

#include <algorithm>

namespace app::desktop {

void DebugPanel::RecordFrameTime(float seconds) {
  _lastFrame = seconds;
  _frameTimes[_next] = seconds;
  _next = (_next + 1) % kSamples;
  if (_count < kSamples) ++_count;
}

float DebugPanel::AverageFrameSeconds() const {
  if (_count == 0) return 0.0f;
  float sum = 0.0f;
  for (std::size_t i = 0; i < _count; ++i) sum += _frameTimes[i];
  return sum / static_cast<float>(_count);
}

void DebugPanel::Draw(const Stats& stats, float unit, float top) {
  if (!_visible) return;
  // Top left under the heads-up display: clear of the snake and its tail near the bottom.
  ImGui::SetNextWindowPos(ImVec2(12.0f * unit, top), ImGuiCond_Appearing);
  ImGui::SetNextWindowBgAlpha(0.75f);
  if (ImGui::Begin("Debug (F1)", &_visible, ImGuiWindowFlags_AlwaysAutoResize)) {
    // ImGui's own font is 13 px: grown with the window so it reads on a large screen.
    ImGui::SetWindowFontScale(std::max(1.0f, 1.6f * unit));
    const float average = AverageFrameSeconds();
    ImGui::Text("Frame: %.2f ms (average %.2f ms, %.0f fps)", _lastFrame * 1000.0f, average * 1000.0f,
                average > 0.0f ? 1.0f / average : 0.0f);
    ImGui::Text("Scene objects: %zu", stats.sceneObjects);
    if (stats.snakeNodes) {
      ImGui::Text("Snake nodes: %d", *stats.snakeNodes);
    } else {
      ImGui::TextUnformatted("Snake nodes: no snake");
    }
    ImGui::Text("Draw calls: %d, triangles: %d", stats.drawCalls, stats.triangles);
    ImGui::Checkbox("Collider outlines", &_showColliders);
    if (_showColliders) ImGui::Text("Outline segments: %d", stats.colliderLines);
  }
  ImGui::End();
}

}  // namespace app::desktop
