#pragma once

#include <memory>
#include <vector>

#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteVertex.h"
#include "game/presentation/GateLabel.h"

namespace engine::core {
class World;
}
namespace engine::render {
class FontAtlas;
}

namespace game::presentation {

// The labels of every gate in the level, set on the approach side of the gate's plate. Each
// gate's lines are worked out once, when the gate is first seen (before it fires); the label
// shrinks with the plate when the gate shrinks away and goes when the plate is switched off.
class GateLabels {
 public:
  // Height of one line of a label (units): readable at 540 x 960 from 25 units away.
  static constexpr float kLineHeight = 1.05f;

  // Finds the gates of the world anew (a level was loaded).
  void Gather(const engine::core::World& world);
  // The quads of every label that shows, into `out` (cleared first).
  void Build(const engine::render::FontAtlas& font, std::vector<engine::render::SpriteVertex>& out) const;

  struct Label {
    engine::core::Handle<engine::core::SceneObject> gate;
    engine::core::Handle<engine::core::SceneObject> plate;  // the panel, or the gate itself
    common::Vec3 plateScale;  // the plate's scale when it was first seen
    std::vector<GateLabelLine> lines;
  };
  const std::vector<Label>& Labels() const { return _labels; }

  // Where a label stands and how large it is now; false when it does not show.
  struct Placement {
    common::Vec3 centre;
    common::Vec3 right;
    common::Vec3 up;
    float size = 1.0f;  // 1 at full size
  };
  static bool Place(const Label& label, Placement& out);

 private:
  std::vector<Label> _labels;
};

}  // namespace game::presentation
