#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/Vec3.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteVertex.h"

namespace engine::render {

struct ParticleEffect;

// A fixed pool of short-lived particles flying from bursts, simulated on the CPU and handed
// to the renderer as one batch of camera-facing quads. Every buffer is made at construction
// for the pool's capacity, so emitting, updating and building the batch never allocate; a
// burst that finds the pool full loses its extra particles.
class ParticleSystem {
 public:
  explicit ParticleSystem(int capacity, std::uint32_t seed = 0x9E3779B9u);

  // Starts `effect.count` particles at `origin`. `tint` colours them when the effect names no
  // colours of its own.
  void Emit(const ParticleEffect& effect, const common::Vec3& origin, const Color& tint);
  // Moves every particle on by `deltaTime` seconds and drops those whose life is over.
  void Update(float deltaTime);
  // Quads for every live particle, facing a camera with these world axes, into the pool's
  // own vertex buffer (valid until the next call).
  std::span<const SpriteVertex> BuildBatch(const common::Vec3& cameraRight, const common::Vec3& cameraUp);
  void Clear() { _live = 0; }

  int LiveCount() const { return _live; }
  int Capacity() const { return static_cast<int>(_particles.size()); }

 private:
  struct Particle {
    common::Vec3 position;
    common::Vec3 velocity;
    Color color;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    float gravity = 0.0f;
    float drag = 1.0f;
  };

  float Random01();
  float RandomIn(float least, float most) { return least + (most - least) * Random01(); }
  common::Vec3 RandomDirection(float spreadDegrees);

  std::vector<Particle> _particles;
  std::vector<SpriteVertex> _vertices;
  int _live = 0;
  std::uint32_t _random;
};

}  // namespace engine::render
