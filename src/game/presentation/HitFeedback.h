#pragma once

#include "common/Vec2.h"
#include "common/Vec3.h"

namespace game::presentation {

// How hits feel on screen: a camera shake that dies away, a red flash at the screen's edges,
// and a squash and stretch of the drawn head after it eats. Only times and strengths; the
// drawing reads them. Nothing here touches the game.
class HitFeedback {
 public:
  // Seconds each lasts.
  static constexpr float kShakeDuration = 0.35f;
  static constexpr float kFlashDuration = 0.45f;
  static constexpr float kSquashDuration = 0.28f;

  // `strength` is the shake's largest offset (units); a new hit never weakens a running one.
  void Hit(float strength);
  void Eat();
  void Update(float deltaTime);

  // Offset of the drawn camera along its right and up axes (units).
  common::Vec2 ShakeOffset() const;
  // 0 (none) to 1 (full) opacity of the edge flash.
  float FlashStrength() const;
  // Scale of the drawn head along its right, up and forward axes: longer and thinner at the
  // height of the squash; (1, 1, 1) at rest.
  common::Vec3 HeadScale() const;

 private:
  float _time = 0.0f;
  float _shakeLeft = 0.0f;
  float _shakeStrength = 0.0f;
  float _flashLeft = 0.0f;
  float _squashLeft = 0.0f;
};

}  // namespace game::presentation
