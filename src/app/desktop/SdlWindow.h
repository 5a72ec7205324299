#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace app::desktop {

// The game's window with its OpenGL 3.3 core context: resizable and high-DPI aware, so the
// drawable size (in pixels) may exceed the window size (in screen points). In the browser it
// is the page's canvas with a WebGL2 (OpenGL ES 3.0) context, sized by the page. SDL's video is
// started with the window and shut down with it; only one window exists at a time.
class SdlWindow {
 public:
  // Samples per pixel asked for (4x multisampling); a context without is used where none is offered.
#ifdef __EMSCRIPTEN__
  // None in the browser: the canvas is drawn at up to twice its CSS size already, and
  // multisampling on top of that triples the cost of a frame under software WebGL.
  static constexpr int kAntiAliasingSamples = 0;
#else
  static constexpr int kAntiAliasingSamples = 4;
#endif

  struct Settings {
    std::string title = "coil";
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool vsync = true;
  };

  // The window, or null with `error` saying what failed (no display, no GL 3.3).
  static std::unique_ptr<SdlWindow> Open(const Settings& settings, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* Handle() const { return _window; }
  void* GlContext() const { return _context; }
  // Pixels of the drawable area.
  void DrawableSize(int& width, int& height) const;
  // Screen points of the window (what mouse positions are measured in); on a high-DPI
  // screen the drawable has more pixels than this.
  void WindowSize(int& width, int& height) const;
  // Sets the window's size in screen points (the web page does so when the canvas changes).
  void Resize(int width, int height) const;
  void Present() const;
  // The video driver in use ("x11", "wayland", "offscreen").
  static std::string VideoDriver();

 private:
  SdlWindow(SDL_Window* window, void* context) : _window(window), _context(context) {}

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
};

}  // namespace app::desktop
