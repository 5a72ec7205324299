/*
 * Keeps living particles packed in the first _live entries of a pool sized at construction. Emit
 * writes new ones behind them, Update ages and moves them and fills gaps from the end, and
 * BuildBatch writes six vertices for each into a second buffer sized to match. Random draws all
 * advance one state, so a repeatable burst needs the same seed and the same earlier Emit calls.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/ParticleEffect.h"

namespace engine::render {

namespace {

// Particles fade out over the last part of their life instead of popping away.
constexpr float kFadeShare = 1.0f / 3.0f;

}  // namespace

// A zero seed is replaced because xorshift never leaves zero. _vertices takes its size from
// _particles, which must therefore stay declared before it.
ParticleSystem::ParticleSystem(int capacity, std::uint32_t seed)
    : _particles(static_cast<std::size_t>(std::max(capacity, 0))),
      _vertices(_particles.size() * kVerticesPerSprite),
      _random(seed != 0 ? seed : 1u) {}

float ParticleSystem::Random01() {
  // xorshift32: our own, so a burst looks the same on every platform.
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

common::Vec3 ParticleSystem::RandomDirection(float spreadDegrees) {
  const float spread = std::clamp(spreadDegrees, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
  // Uniform over the spherical cap around +y that the spread angle cuts.
  const float cosAngle = 1.0f - Random01() * (1.0f - std::cos(spread));
  const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
  const float around = Random01() * 2.0f * std::numbers::pi_v<float>;
  return {sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
}

void ParticleSystem::Emit(const ParticleEffect& effect, const common::Vec3& origin, const Color& tint) {
  const int wanted = std::max(effect.count, 0);
  const int room = Capacity() - _live;
  const int count = std::min(wanted, room);
  for (int i = 0; i < count; ++i) {
    Particle& p = _particles[static_cast<std::size_t>(_live++)];
    p.position = origin;
    p.velocity = RandomDirection(effect.spread) * (RandomIn(effect.speed.x, effect.speed.y));
    p.color = effect.colors.empty() ? tint : effect.colors[static_cast<std::size_t>(i) % effect.colors.size()];
    p.age = 0.0f;
    // The floor keeps BuildBatch from dividing by a zero lifetime.
    p.lifetime = std::max(RandomIn(effect.lifetime.x, effect.lifetime.y), 1e-3f);
    p.size = RandomIn(effect.size.x, effect.size.y);
    p.gravity = effect.gravity;
    p.drag = std::clamp(effect.drag, 0.0f, 1.0f);
  }
}

void ParticleSystem::Update(float deltaTime) {
  if (deltaTime <= 0.0f) return;
  int i = 0;
  while (i < _live) {
    Particle& p = _particles[static_cast<std::size_t>(i)];
    p.age += deltaTime;
    if (p.age >= p.lifetime) {
      // Order does not matter: the last live particle takes the dead one's place.
      p = _particles[static_cast<std::size_t>(--_live)];
      // i stays put, so the particle just moved in is aged in this step too.
      continue;
    }
    // The power makes drag independent of step length: with 0.25, one step of 0.5 s keeps half the
    // speed, as do two of 0.25 s.
    if (p.drag < 1.0f) p.velocity = p.velocity * std::pow(p.drag, deltaTime);
    p.velocity.y -= p.gravity * deltaTime;
    p.position = p.position + p.velocity * deltaTime;
    ++i;
  }
}

std::span<const SpriteVertex> ParticleSystem::BuildBatch(const common::Vec3& cameraRight, const common::Vec3& cameraUp) {
  SpriteVertex* out = _vertices.data();
  for (int i = 0; i < _live; ++i) {
    const Particle& p = _particles[static_cast<std::size_t>(i)];
    const float life = p.age / p.lifetime;
    const float half = p.size * (1.0f - life * life);
    Color color = p.color;
    // At 5/6 of its life a particle has half its alpha left: (1/6) / (1/3).
    color.a *= std::clamp((1.0f - life) / kFadeShare, 0.0f, 1.0f);
    AppendSprite(out, p.position, cameraRight * half, cameraUp * half, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
    out += kVerticesPerSprite;
  }
  return {_vertices.data(), static_cast<std::size_t>(_live) * kVerticesPerSprite};
}

}  // namespace engine::render
