/*
 * Emits bursts into small particle pools, advances them by fixed times and checks how many live
 * and what quads they yield. Bursts come from a helper with fixed lifetime, speed and size, so the
 * expected numbers can be worked out by hand. Positions and colours are read back from the batch
 * built for a camera's right and up axes, six vertices to a particle.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleSystem.h"

namespace {

using common::Vec3;
using engine::render::Color;
using engine::render::ParticleEffect;
using engine::render::ParticleSystem;

// Each range has equal ends, which leaves no room for chance in these three values. The other
// fields keep their defaults, so a test that depends on spread, gravity or colours sets them
// itself.
ParticleEffect Burst(int count, float lifetime) {
  ParticleEffect effect;
  effect.count = count;
  effect.lifetime = {lifetime, lifetime};
  effect.speed = {1.0f, 1.0f};
  effect.size = {0.5f, 0.5f};
  return effect;
}

TEST(ParticleSystemTest, BurstsLiveTheirLifetimeAndAFullPoolDropsTheRest) {
  ParticleSystem particles(10);
  particles.Emit(Burst(6, 0.5f), {0, 1, 0}, Color::White());
  particles.Emit(Burst(6, 1.0f), {0, 1, 0}, Color::White());
  EXPECT_EQ(particles.LiveCount(), 10) << "the second burst gets the room that is left";
  // At 0.6 s the six particles with 0.5 s to live are gone and the four that fitted from the
  // second burst remain. The next update brings the age to 1.1 s, past their 1.0 s as well.
  particles.Update(0.6f);
  EXPECT_EQ(particles.LiveCount(), 4) << "the short-lived ones are gone";
  particles.Update(0.5f);
  EXPECT_EQ(particles.LiveCount(), 0);
  particles.Emit(Burst(-3, 1.0f), {}, Color::White());
  EXPECT_EQ(particles.LiveCount(), 0) << "a negative count emits nothing";
}

TEST(ParticleSystemTest, TheBatchHasOneQuadPerParticleInTheRightColours) {
  ParticleSystem particles(32);
  ParticleEffect own = Burst(3, 1.0f);
  own.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  particles.Emit(own, {}, Color::White());
  particles.Emit(Burst(2, 1.0f), {}, {0, 1, 0, 1});
  const auto batch = particles.BuildBatch({1, 0, 0}, {0, 1, 0});
  ASSERT_EQ(batch.size(), 5u * engine::render::kVerticesPerSprite);
  // Relies on the batch keeping the order of emission: particle 3 starts at vertex 18 and is the
  // first of the second burst.
  const auto colorOf = [&](int particle) { return batch[static_cast<std::size_t>(particle) * 6].color; };
  EXPECT_EQ(colorOf(0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(colorOf(1), (Color{0, 0, 1, 1}));
  EXPECT_EQ(colorOf(2), (Color{1, 0, 0, 1})) << "the effect's colours are handed out in turn";
  EXPECT_EQ(colorOf(3), (Color{0, 1, 0, 1})) << "an effect without colours takes the burst's";
  // Each quad faces the camera: its corners differ along the camera's right and up only.
  for (const auto& v : batch) EXPECT_FLOAT_EQ(v.position.z, batch[0].position.z);
}

TEST(ParticleSystemTest, ParticlesFlyWithinTheirConeFallAndFade) {
  ParticleSystem particles(200);
  ParticleEffect upward = Burst(200, 2.0f);
  upward.spread = 30.0f;
  upward.gravity = 0.0f;
  particles.Emit(upward, {0, 0, 0}, Color::White());
  particles.Update(0.5f);
  auto batch = particles.BuildBatch({1, 0, 0}, {0, 1, 0});
  for (std::size_t i = 0; i < batch.size(); i += 6) {
    // Corners 0 and 2 of a quad lie opposite each other, so their midpoint is the particle's
    // centre whatever its size.
    const Vec3 centre = (batch[i].position + batch[i + 2].position) * 0.5f;
    // At speed 1 without gravity a particle is 0.5 from the origin after 0.5 s. Tilted by the full
    // 30 degrees it still rises 0.5 * cos(30), about 0.433, which is the lowest height allowed.
    EXPECT_GT(centre.y, 0.5f * std::cos(30.0f * 3.14159f / 180.0f) - 1e-3f) << "inside a 30 degree cone around up";
  }

  ParticleSystem falling(1);
  ParticleEffect dropped = Burst(1, 2.0f);
  dropped.speed = {0.0f, 0.0f};
  dropped.gravity = 10.0f;
  falling.Emit(dropped, {0, 0, 0}, Color::White());
  falling.Update(0.5f);
  falling.Update(0.5f);
  batch = falling.BuildBatch({1, 0, 0}, {0, 1, 0});
  const float y = (batch[0].position.y + batch[2].position.y) * 0.5f;
  // The exact fall in one second at gravity 10 is 5. With two half-second steps, changing the
  // speed before the position gives 7.5 and passes; moving first would give only 2.5 and fail.
  EXPECT_LT(y, -5.0f + 1e-3f) << "gravity pulls it down";
  // The age is now 1.9 s of 2.0 s, so the particle is still in the batch, as the read of its first
  // vertex needs, but has a twentieth of its life left.
  falling.Update(0.9f);
  batch = falling.BuildBatch({1, 0, 0}, {0, 1, 0});
  EXPECT_LT(batch[0].color.a, 0.2f) << "near the end of its life it has nearly faded";
}

}  // namespace
