#pragma once

namespace app::desktop {
class SdlWindow;
}

namespace app::web {

// Keeps the page's canvas sharp: its backing store follows the size the page's style gives it
// (the whole viewport) times the screen's pixel ratio, capped so a frame stays cheap on
// high-density phones. The window is then that many pixels wide, so SDL's pointer positions
// and the game's screen share one unit.
class WebCanvas {
 public:
  // Three-times screens would cost nine pixels per point; two keeps edges crisp.
  static constexpr double kMaxPixelRatio = 2.0;

  // The backing size in pixels for the canvas as it is laid out now.
  static void PixelSize(int& outWidth, int& outHeight);
  // Resizes the window when the layout or the pixel ratio changed since the last call.
  void Follow(const app::desktop::SdlWindow& window);

 private:
  int _width = 0;
  int _height = 0;
};

}  // namespace app::web
