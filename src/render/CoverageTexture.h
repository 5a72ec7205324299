#pragma once

#include <cstdint>
#include <span>

namespace render {

// A single-channel GL texture of coverage (0 clear .. 255 full) for sprites: a font atlas or
// a soft dot. Clamped at its edges, smooth when scaled.
class CoverageTexture {
 public:
  // `pixels` holds width x height bytes, row 0 at the top.
  CoverageTexture(int width, int height, std::span<const std::uint8_t> pixels);
  ~CoverageTexture();
  CoverageTexture(const CoverageTexture&) = delete;
  CoverageTexture& operator=(const CoverageTexture&) = delete;

  void Bind(unsigned unit) const;

 private:
  unsigned _texture = 0;
};

}  // namespace render
