/*
 * Uploads a coverage image into a GL texture once, turned upside down to suit GL, and then only
 * binds it for drawing.
 */
#include "render/CoverageTexture.h"

#include "render/GlApi.h"

namespace render {

CoverageTexture::CoverageTexture(int width, int height, std::span<const std::uint8_t> pixels) {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  // Rows are packed at one byte per pixel. Under GL's default alignment of 4, a row 5 pixels wide
  // would be taken to fill 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // Image rows run from the top; GL's from the bottom, where v is 0.
  for (int row = 0; row < height; ++row)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height - 1 - row, width, 1, GL_RED, GL_UNSIGNED_BYTE,
                    pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width));
  // Has to follow the row uploads, since the smaller levels are computed from the full-size one.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
}

CoverageTexture::~CoverageTexture() { glDeleteTextures(1, &_texture); }

void CoverageTexture::Bind(unsigned unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, _texture);
}

}  // namespace render
