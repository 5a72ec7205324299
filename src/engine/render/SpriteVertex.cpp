/*
 * Expands a centre and two half extents into two triangles that share the diagonal from lower left
 * to upper right.
 */
#include "engine/render/SpriteVertex.h"

namespace engine::render {

// Writes out[0] to out[5]; the caller provides the room and moves `out` on by kVerticesPerSprite
// itself.
void AppendSprite(SpriteVertex* out, const common::Vec3& centre, const common::Vec3& right, const common::Vec3& up,
                  const common::Vec2& uv0, const common::Vec2& uv1, const Color& color) {
  const SpriteVertex lowerLeft{centre - right - up, uv0, color};
  const SpriteVertex lowerRight{centre + right - up, {uv1.x, uv0.y}, color};
  const SpriteVertex upperRight{centre + right + up, uv1, color};
  const SpriteVertex upperLeft{centre - right + up, {uv0.x, uv1.y}, color};
  out[0] = lowerLeft;
  out[1] = lowerRight;
  out[2] = upperRight;
  out[3] = lowerLeft;
  out[4] = upperRight;
  out[5] = upperLeft;
}

}  // namespace engine::render
