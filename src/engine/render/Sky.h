#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine::render {

// The colour of a level's sky: the renderer clears to it and fogs distant surfaces toward it,
// in place of the main camera's background colour, while the sky is switched on. The level
// that is played carries it, so each level (each look) brings its own sky and the game's
// camera, which outlives the levels, keeps none of it. When several are on, the last
// switched on is the sky.
class Sky : public core::Component {
 public:
  // "color".
  static void DescribeFields(assets::FieldList<Sky>& f);

  const Color& SkyColor() const { return _color; }

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  Color _color{0.55f, 0.75f, 0.95f, 1.0f};
};

}  // namespace engine::render
