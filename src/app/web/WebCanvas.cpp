/*
 * Turns the canvas's laid-out CSS size into device pixels and resizes the SDL window only when
 * that result differs from the last one.
 */
#include "app/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/SdlWindow.h"

namespace app::web {

namespace {

constexpr const char* kCanvas = "#canvas";

}  // namespace

void WebCanvas::PixelSize(int& outWidth, int& outHeight) {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  // A CSS width of 360.4 at ratio 3 is capped to 2 and gives 721; a collapsed canvas still gets 1.
  outWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  outHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
}

void WebCanvas::Follow(const app::desktop::SdlWindow& window) {
  int width = 0, height = 0;
  PixelSize(width, height);
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  window.Resize(width, height);
}

}  // namespace app::web
