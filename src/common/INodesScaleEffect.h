#pragma once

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
  // Pauses (false) or resumes (true) the effect's clock.
  virtual void SetActive(bool active) = 0;
};

}  // namespace common
