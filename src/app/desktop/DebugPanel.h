#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace app::desktop {

// The developer's panel, toggled with F1: frame time (last and averaged), how many objects
// the scene holds and how many nodes the player's body has, what the renderer drew, and a
// switch for the collider outlines of the physics debug drawing.
class DebugPanel {
 public:
  struct Stats {
    std::size_t sceneObjects = 0;
    std::optional<int> snakeNodes;
    int drawCalls = 0;
    int triangles = 0;
    int colliderLines = 0;
  };

  void Toggle() { _visible = !_visible; }
  bool Visible() const { return _visible; }
  // Outlines are drawn while the panel is open and the switch is on.
  bool ShowColliders() const { return _visible && _showColliders; }

  // Every frame, so the average covers the time the panel was closed too.
  void RecordFrameTime(float seconds);
  float AverageFrameSeconds() const;
  // `unit` is pixels per UI unit (the window's short side over 1080); the panel opens at the
  // left edge, `top` pixels down, below the heads-up display.
  void Draw(const Stats& stats, float unit = 1.0f, float top = 10.0f);

 private:
  static constexpr std::size_t kSamples = 120;
  std::array<float, kSamples> _frameTimes{};
  std::size_t _next = 0;
  std::size_t _count = 0;
  float _lastFrame = 0.0f;
  bool _visible = false;
  bool _showColliders = true;
};

}  // namespace app::desktop
