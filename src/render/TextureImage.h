#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Color.h"

namespace render {

// A texture's pixels in memory, RGBA with 8 bits per channel, rows from the top. Texture
// assets are JSON files under content/Textures: either an image beside them
// ({"image": "Textures/Grass"} reads Textures/Grass.png) or a pattern drawn here, so simple
// textures need no image file:
//   {"pattern": "stripes", "width": 16, "height": 64, "count": 8, "axis": "v",
//    "colors": [[1, 1, 1], [0.8, 0.8, 0.8]]}
// Patterns: "solid" (the first colour), "stripes" (count bands across the axis, cycling
// through the colours), "checker" (count x count cells), "scales" (overlapping arcs in rows
// along v, the first colour at the rim, the second inside).
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  // One pixel, for a texture that is only a colour.
  static TextureImage Solid(const engine::render::Color& color);

  // The pattern described by `description`; false with `problem` (and `jsonPath`, a JSON
  // pointer) when a field is missing or wrong.
  static bool FromPattern(const nlohmann::json& description, TextureImage& out, std::string& jsonPath,
                          std::string& problem);
  // A PNG (or other image stb reads); false with `problem` when it cannot be read.
  static bool FromImageFile(const std::string& file, TextureImage& out, std::string& problem);

  engine::render::Color PixelAt(int x, int y) const;
};

}  // namespace render
