/*
 * Each effect is a countdown: Hit and Eat refill the timers, Update runs them down, and the const
 * getters turn the time left into an offset, an opacity or a scale. Nothing moves between two
 * calls of Update.
 */
#include "game/presentation/HitFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::presentation {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kStretch = 0.28f;
constexpr float kThinning = 0.14f;

}  // namespace

void HitFeedback::Hit(float strength) {
  // What is left of the running shake, faded linearly: 0.4 with half its time gone counts as 0.2,
  // so a new hit of 0.3 takes over while one of 0.1 restarts the shake at 0.2.
  const float current = _shakeStrength * (_shakeLeft / kShakeDuration);
  _shakeStrength = std::max(strength, current);
  _shakeLeft = kShakeDuration;
  _flashLeft = kFlashDuration;
}

void HitFeedback::Eat() { _squashLeft = kSquashDuration; }

void HitFeedback::Update(float deltaTime) {
  // A negative step counts as zero, so the timers never rise here.
  const float dt = std::max(deltaTime, 0.0f);
  _time += dt;
  _shakeLeft = std::max(_shakeLeft - dt, 0.0f);
  _flashLeft = std::max(_flashLeft - dt, 0.0f);
  _squashLeft = std::max(_squashLeft - dt, 0.0f);
}

common::Vec2 HitFeedback::ShakeOffset() const {
  if (_shakeLeft <= 0.0f) return {};
  const float fade = _shakeLeft / kShakeDuration;
  const float amplitude = _shakeStrength * fade * fade;
  // Two unrelated frequencies, so the shake does not trace a line.
  return {amplitude * std::sin(_time * 71.0f), amplitude * std::sin(_time * 53.0f + 1.3f)};
}

float HitFeedback::FlashStrength() const {
  const float left = _flashLeft / kFlashDuration;
  return left * left;
}

common::Vec3 HitFeedback::HeadScale() const {
  if (_squashLeft <= 0.0f) return common::Vec3::One();
  // Runs 0, 1, 0 over the squash; at half time the scale is (0.86, 0.86, 1.28).
  const float phase = std::sin(kPi * (1.0f - _squashLeft / kSquashDuration));
  const float thin = 1.0f - kThinning * phase;
  return {thin, thin, 1.0f + kStretch * phase};
}

}  // namespace game::presentation
