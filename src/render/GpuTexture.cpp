/*
 * Uploads a decoded RGBA image into a mipmapped GL texture row by row, flipping it vertically, and
 * owns that texture until destruction.
 */
#include "render/GpuTexture.h"

#include "render/GlApi.h"

#include "render/TextureImage.h"

namespace render {

GpuTexture::GpuTexture(const TextureImage& image) {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Image rows run from the top; GL's from the bottom, where v is 0.
  for (int row = 0; row < image.height; ++row) {
    // Storage for the whole image is reserved once, on the first row; the rows are then copied
    // into it.
    if (row == 0)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::size_t offset = static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) * 4;
    // In an image 4 rows high, row 0 lands in GL row 3 and row 3 in GL row 0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, image.height - 1 - row, image.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels.data() + offset);
  }
  // Mipmaps are computed from the base level, so every row must be in place first.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GpuTexture::~GpuTexture() { glDeleteTextures(1, &_texture); }

void GpuTexture::Bind(unsigned unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, _texture);
}

}  // namespace render
