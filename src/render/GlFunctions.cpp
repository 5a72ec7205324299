#include "render/GlFunctions.h"

#include "render/GlApi.h"

namespace render {

bool GlFunctions::Load([[maybe_unused]] std::string& error) {
#ifdef COIL_GL_ES
  return true;  // WebGL2 has every entry point linked in
#else
  glewExperimental = GL_TRUE;
  const GLenum result = glewInit();
  // Debian's GLEW looks for a GLX display; under EGL (the offscreen driver) it reports that
  // none exists although the entry points it fetched work. Judge by what we need instead.
  glGetError();
  if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
    error = std::string("GL functions could not be loaded: ") +
            reinterpret_cast<const char*>(glewGetErrorString(result));
    return false;
  }
  if (glGenVertexArrays == nullptr || glCreateShader == nullptr || glGenFramebuffers == nullptr) {
    error = "the GL context lacks the OpenGL 3.3 functions the renderer needs";
    return false;
  }
  return true;
#endif
}

std::string GlFunctions::Version() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr ? version : "unknown";
}

}  // namespace render
