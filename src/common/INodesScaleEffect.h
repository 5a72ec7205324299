#pragma once

#include <cstddef>
#include <span>

namespace common {

// A bulge travelling along a snake body.
class INodesScaleEffect {
 public:
  virtual ~INodesScaleEffect() = default;

  // True once the effect has finished; the effect sets it itself inside GetEffectScale.
  virtual bool IsComplete() const = 0;
  // Advances the effect's clock by deltaTime seconds while it is active.
  virtual void UpdateTime(float deltaTime) = 0;
  // Thickness factor (1 = unchanged) at a relative position along the body: 0 head, 1 tail.
  virtual float GetEffectScale(float relativePosition) = 0;
  // The factors at many positions in one call, `scales[i]` for `relativePositions[i]`, exactly
  // as one GetEffectScale call after the other in that order would give them, completion
  // included. `scales` holds at least as many values as `relativePositions`.
  virtual void GetEffectScales(std::span<const float> relativePositions, std::span<float> scales) {
    for (std::size_t i = 0; i < relativePositions.size(); ++i) scales[i] = GetEffectScale(relativePositions[i]);
  }
  // Pauses (false) or resumes (true) the effect's clock.
  virtual void SetActive(bool active) = 0;
};

}  // namespace common
