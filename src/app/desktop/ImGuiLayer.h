#pragma once

union SDL_Event;
struct ImFont;

namespace app::desktop {

class SdlWindow;

// Dear ImGui over the window: its context, the SDL and OpenGL 3 back ends, and the font the
// screens use. One frame of UI is built between BeginFrame and EndFrame.
class ImGuiLayer {
 public:
  explicit ImGuiLayer(SdlWindow& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  void ProcessEvent(const SDL_Event& event);
  void BeginFrame();
  void EndFrame();

  // A large font for screens and the heads-up display; drawn at any size through draw lists.
  ImFont* DisplayFont() const { return _displayFont; }
  static constexpr float kDisplayFontPixels = 48.0f;

 private:
  ImFont* _displayFont = nullptr;
};

}  // namespace app::desktop
