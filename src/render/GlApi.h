#pragma once

// The GL entry points the renderer uses: OpenGL 3.3 core through GLEW on the desktop, OpenGL
// ES 3.0 (WebGL2) in the browser build. Renderer sources include this instead of a GL header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define COIL_GL_ES 1
#else
#include <GL/glew.h>
#endif
