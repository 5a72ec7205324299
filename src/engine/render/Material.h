#pragma once

#include <string>

#include "common/Vec2.h"
#include "engine/render/Color.h"

namespace engine::render {

// How a drawn mesh looks: a base colour multiplied with an optional texture that repeats
// `tiling` times across the texture coordinates 0..1. A material is an asset, shared by the
// drawers that use it (std::shared_ptr<const Material>).
struct Material {
  std::string name;
  Color color = Color::White();
  // Resource path of the texture under content/ ("Textures/SnakeSkin"); empty for none.
  std::string texture;
  common::Vec2 tiling{1.0f, 1.0f};

  bool operator==(const Material&) const = default;
};

}  // namespace engine::render
