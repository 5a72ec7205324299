#pragma once

#include <filesystem>
#include <string>

#include "render/TextureImage.h"

namespace render {

// Reads what was drawn into the bound framebuffer and saves it as a PNG.
class FrameCapture {
 public:
  // The framebuffer's pixels, rows from the top like an image file.
  static TextureImage Read(int width, int height);
  // False with `error` naming the file when it cannot be written.
  static bool WritePng(const TextureImage& image, const std::filesystem::path& file, std::string& error);
};

}  // namespace render
