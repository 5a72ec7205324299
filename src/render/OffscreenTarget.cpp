/*
 * Renders into renderbuffers instead of the window, optionally multisampled. The constructor tries
 * the multisampled setup first and, if the driver finds it incomplete, frees it and builds a plain
 * one. Callers Bind, draw, then call BindForReading before reading pixels; with samples in use
 * that step copies the picture into a second, single-sampled framebuffer.
 */
#include "render/OffscreenTarget.h"

#include <algorithm>

#include "render/GlApi.h"

namespace render {

namespace {

// Acts on whichever renderbuffer is bound, so the caller binds it first.
void Storage(int samples, unsigned format, int width, int height) {
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
}

}  // namespace

OffscreenTarget::OffscreenTarget(int width, int height, int samples) : _width(width), _height(height) {
  GLint most = 0;
  if (samples > 0) glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 samples where the driver allows 4 gives 4; asking for 0 or less skips
  // multisampling.
  const int wanted = std::min(samples, static_cast<int>(most));
  if (wanted > 0 && Build(wanted)) return;
  // Frees a failed multisampled attempt before the handles are overwritten. When nothing was built
  // they are 0, which GL ignores.
  Release();
  Build(0);
}

bool OffscreenTarget::Build(int samples) {
  _samples = samples;
  glGenFramebuffers(1, &_framebuffer);
  glGenRenderbuffers(1, &_color);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _color);
  Storage(samples, GL_RGBA8, _width, _height);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  // Colour and depth take the same sample count, because a framebuffer whose attachments differ in
  // samples is incomplete.
  Storage(samples, GL_DEPTH24_STENCIL8, _width, _height);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
  _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Only colour is resolved, so the second framebuffer has no depth.
  if (_complete && samples > 0) {
    glGenFramebuffers(1, &_resolveFramebuffer);
    glGenRenderbuffers(1, &_resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, _resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    _complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return _complete;
}

void OffscreenTarget::Release() {
  glDeleteFramebuffers(1, &_framebuffer);
  glDeleteRenderbuffers(1, &_color);
  glDeleteRenderbuffers(1, &_depth);
  glDeleteFramebuffers(1, &_resolveFramebuffer);
  glDeleteRenderbuffers(1, &_resolveColor);
  _framebuffer = _color = _depth = _resolveFramebuffer = _resolveColor = 0;
  _complete = false;
}

OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _width, _height);
}

void OffscreenTarget::BindForReading() const {
  if (_samples == 0) {
    Bind();
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFramebuffer);
  glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The resolved image is now bound for drawing as well as reading, so Bind has to be called again
  // before rendering more.
  glBindFramebuffer(GL_FRAMEBUFFER, _resolveFramebuffer);
  glViewport(0, 0, _width, _height);
}

void OffscreenTarget::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace render
