#pragma once

#include "common/Vec3.h"
#include "engine/render/Color.h"

namespace render {

// The light of a scene: one directional light with an ambient share, and fog that fades
// distant surfaces into the sky (the level's sky, else the main camera's background colour)
// toward the horizon.
struct SceneLighting {
  // The direction the light travels, from the sun down onto the road.
  common::Vec3 lightDirection{-0.35f, -1.0f, 0.45f};
  engine::render::Color lightColor{1.0f, 0.97f, 0.9f, 1.0f};
  // Share of the surface colour lit without the sun, so faces turned away stay readable.
  float ambient = 0.45f;
  // Distances from the camera where fog starts and where it hides everything.
  float fogStart = 45.0f;
  float fogEnd = 160.0f;
};

}  // namespace render
