#pragma once

namespace render {

// A framebuffer of its own (colour and depth) to render into without showing anything:
// benchmarks and captures at a fixed size whatever the window is.
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // False when the driver refused the attachments.
  bool Complete() const { return _complete; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Draws go here until Unbind (back to the window's framebuffer).
  void Bind() const;
  static void Unbind();

 private:
  int _width;
  int _height;
  unsigned _framebuffer = 0;
  unsigned _color = 0;
  unsigned _depth = 0;
  bool _complete = false;
};

}  // namespace render
