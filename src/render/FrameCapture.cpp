/*
 * Copies the framebuffer into memory as RGBA, turns its rows top first, and writes such an image
 * to a PNG file.
 */
#include "render/FrameCapture.h"

#include "render/GlApi.h"
#include <stb_image_write.h>

#include <cstring>
#include <vector>

namespace render {

TextureImage FrameCapture::Read(int width, int height) {
  TextureImage image;
  image.width = width;
  image.height = height;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  image.pixels.assign(rowBytes * static_cast<std::size_t>(height), 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL's rows start at the bottom.
  std::vector<std::uint8_t> row(rowBytes);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 trade places, then 1 and 3,
  // and row 2 stays; an image of one row or none is left alone.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(top) * rowBytes;
    std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
  return image;
}

bool FrameCapture::WritePng(const TextureImage& image, const std::filesystem::path& file, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = file.string() + ": nothing was drawn to capture";
    return false;
  }
  // Read has already put the top row first, and this setting is global to stb, so it is set before
  // each write.
  stbi_flip_vertically_on_write(0);
  if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
    error = file.string() + ": the screenshot cannot be written there";
    return false;
  }
  return true;
}

}  // namespace render
