#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/ParticleEffect.h"

namespace game::presentation {

// The bursts the game's moments play, one content asset each under Effects/. A missing or
// malformed file is reported (naming the file) and that moment plays no burst.
struct PresentationEffects {
  std::shared_ptr<const engine::render::ParticleEffect> foodEaten;  // in the food's colour
  std::shared_ptr<const engine::render::ParticleEffect> gateGood;
  std::shared_ptr<const engine::render::ParticleEffect> gateBad;
  std::shared_ptr<const engine::render::ParticleEffect> bodyCut;  // pieces in the body's colour
  std::shared_ptr<const engine::render::ParticleEffect> death;
  std::shared_ptr<const engine::render::ParticleEffect> finish;  // confetti

  static PresentationEffects Load(const std::filesystem::path& contentDirectory);
};

}  // namespace game::presentation
