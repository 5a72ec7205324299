#pragma once

namespace render {

struct TextureImage;

// A GL texture made from an image, repeating in both directions, with mipmaps.
class GpuTexture {
 public:
  explicit GpuTexture(const TextureImage& image);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  void Bind(unsigned unit) const;
  unsigned Id() const { return _texture; }

 private:
  unsigned _texture = 0;
};

}  // namespace render
