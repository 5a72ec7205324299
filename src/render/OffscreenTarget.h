#pragma once

namespace render {

// A framebuffer of its own (colour and depth) to render into without showing anything:
// benchmarks and captures at a fixed size whatever the window is. With samples it renders
// multisampled (anti-aliased) and resolves into a plain image for reading; where the driver
// refuses multisampling it falls back to a plain framebuffer.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height, int samples = 0);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False when the driver refused the attachments.
  bool Complete() const { return _complete; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Samples per pixel actually in use (0: not multisampled).
  int Samples() const { return _samples; }
  // Draws go here until Unbind (back to the window's framebuffer).
  void Bind() const;
  // Resolves what was drawn and binds the result, for glReadPixels.
  void BindForReading() const;
  static void Unbind();

 private:
  bool Build(int samples);
  void Release();

  int _width;
  int _height;
  int _samples = 0;
  unsigned _framebuffer = 0;
  unsigned _color = 0;
  unsigned _depth = 0;
  unsigned _resolveFramebuffer = 0;
  unsigned _resolveColor = 0;
  bool _complete = false;
};

}  // namespace render
