#include "app/desktop/SdlWindow.h"

#include <SDL.h>

#include "render/GlFunctions.h"

namespace app::desktop {

namespace {

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// SDL falls back to a video driver that shows nothing when no display can be reached; a
// window meant to be seen must then fail instead of running unseen. Asking for such a driver
// by name (SDL_VIDEODRIVER, as the tests do) is a choice and is kept.
bool ShowsNothing(const std::string& driver) {
  if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked == nullptr || driver != asked;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Settings& settings, std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SdlError("the video system cannot start");
    return nullptr;
  }
  if (!settings.hidden && ShowsNothing(VideoDriver())) {
    error = "no display can be reached (SDL found only its \"" + VideoDriver() +
            "\" video driver); set DISPLAY or WAYLAND_DISPLAY, or draw a picture without a display with "
            "--screenshot FILE";
    SDL_Quit();
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL2. The page sizes the canvas itself (its CSS size times a capped pixel ratio), so
  // SDL's own resizing and pixel-ratio handling stay off.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  Uint32 flags = SDL_WINDOW_OPENGL;
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string problem;
  // Anti-aliased where the driver offers it; without it where it does not.
  for (const int samples : {kAntiAliasingSamples, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                              settings.height, flags);
    if (window == nullptr) {
      problem = SdlError("the window cannot be opened");
      continue;
    }
    context = SDL_GL_CreateContext(window);
    if (context != nullptr) break;
    problem = SdlError("no OpenGL context of the version the renderer needs");
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (window == nullptr || context == nullptr) {
    error = problem;
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  if (!render::GlFunctions::Load(error)) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SDL_Quit();
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

void SdlWindow::Resize(int width, int height) const { SDL_SetWindowSize(_window, width, height); }

void SdlWindow::Present() const { SDL_GL_SwapWindow(_window); }

std::string SdlWindow::VideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr ? driver : "";
}

}  // namespace app::desktop
