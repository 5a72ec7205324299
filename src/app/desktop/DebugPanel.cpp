#include "app/desktop/DebugPanel.h"

#include <imgui.h>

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

void DebugPanel::Draw(const Stats& stats) {
  if (!_visible) return;
  // Bottom left, clear of the level number and the progress bar.
  ImGui::SetNextWindowPos(ImVec2(10.0f, ImGui::GetIO().DisplaySize.y - 10.0f), ImGuiCond_FirstUseEver,
                          ImVec2(0.0f, 1.0f));
  ImGui::SetNextWindowBgAlpha(0.75f);
  if (ImGui::Begin("Debug (F1)", &_visible, ImGuiWindowFlags_AlwaysAutoResize)) {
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
