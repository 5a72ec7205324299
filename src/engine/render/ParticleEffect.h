#pragma once

#include <vector>

#include "common/Vec2.h"
#include "engine/assets/FieldList.h"
#include "engine/render/Color.h"

namespace engine::render {

// One kind of burst, as content describes it ("Effects/FoodEaten", a JSON file with these
// fields). Ranges are [least, most]; each particle draws its own value from them.
struct ParticleEffect {
  // Particles per burst.
  int count = 16;
  // Colours handed out in turn; empty: every particle takes the colour the burst is given
  // (the food's, the body's).
  std::vector<Color> colors;
  // Start speed (units / s).
  common::Vec2 speed{2.0f, 5.0f};
  // Life of a particle (s); it fades out over the last third.
  common::Vec2 lifetime{0.4f, 0.8f};
  // Half the width of a particle's square (units), shrinking to nothing at the end of life.
  common::Vec2 size{0.1f, 0.2f};
  // Downward pull (units / s^2); negative floats up.
  float gravity = 9.8f;
  // Half angle of the cone around straight up that particles leave in (degrees); 180 sends
  // them every way.
  float spread = 180.0f;
  // Share of a particle's speed kept each second (1 keeps it all).
  float drag = 1.0f;

  // "count", "colors", "speed", "lifetime", "size", "gravity", "spread", "drag".
  static void DescribeFields(assets::FieldList<ParticleEffect>& f);
};

}  // namespace engine::render
