#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "common/Vec3.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteVertex.h"

namespace engine::render {

class FontAtlas;

// Sets lines of text as quads standing in the world: centred on a point, on the plane that
// `right` and `up` span (unit vectors: facing the camera, or lying on a gate's plate), each
// line `lineHeight` units tall and centred on its own. The quads sample the font atlas.
class WorldText {
 public:
  struct Line {
    std::string_view text;  // UTF-8
    Color color;
  };
  struct Placement {
    common::Vec3 centre;
    common::Vec3 right{1, 0, 0};
    common::Vec3 up{0, 1, 0};
    float lineHeight = 1.0f;
    // Dark rim around every glyph, as a share of the line height (0: none), so light text
    // reads on any background.
    float outline = 0.0f;
    Color outlineColor{0.05f, 0.05f, 0.08f, 0.85f};
  };

  // Appends the quads to `out` (outline first, so the fill draws over it). Reserve `out` for
  // the text you set and this allocates nothing.
  static void Append(const FontAtlas& font, std::span<const Line> lines, const Placement& placement,
                     std::vector<SpriteVertex>& out);
  // Quads Append adds for these lines.
  static int VertexCount(std::span<const Line> lines, float outline);
};

}  // namespace engine::render
