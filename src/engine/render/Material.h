#pragma once

#include <string>

#include "common/Vec2.h"
#include "engine/assets/FieldList.h"
#include "engine/render/Color.h"

namespace engine::render {

// How a drawn mesh looks: a base colour multiplied with an optional texture that repeats
// `tiling` times across the texture coordinates 0..1. A material is an asset
// ("Materials/Snake", a JSON file with these fields) shared by the drawers that use it
// (std::shared_ptr<const Material>).
struct Material {
  Color color = Color::White();
  // Resource path of the texture image under content/ ("Textures/SnakeSkin"); empty for none.
  std::string texture;
  common::Vec2 tiling{1.0f, 1.0f};

  // "color", "texture" (a path that stays inside content/), "tiling".
  static void DescribeFields(assets::FieldList<Material>& f);

  bool operator==(const Material&) const = default;
};

}  // namespace engine::render
