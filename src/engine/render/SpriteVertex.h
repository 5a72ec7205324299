#pragma once

#include "common/Vec2.h"
#include "common/Vec3.h"
#include "engine/render/Color.h"

namespace engine::render {

// One corner of a camera-facing quad (a particle, a glyph): where it stands in the world,
// where it samples its coverage texture, and its colour. Six make a quad (two triangles), so
// a batch is a plain triangle list.
struct SpriteVertex {
  common::Vec3 position;
  common::Vec2 uv;
  Color color;
};

inline constexpr int kVerticesPerSprite = 6;

// Appends the two triangles of a quad centred on `centre`, spanned by `right` and `up` (half
// extents), with the texture rectangle [uv0, uv1] (uv0 at the lower left).
void AppendSprite(SpriteVertex* out, const common::Vec3& centre, const common::Vec3& right, const common::Vec3& up,
                  const common::Vec2& uv0, const common::Vec2& uv1, const Color& color);

}  // namespace engine::render
