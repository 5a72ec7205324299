#pragma once

#include "common/INodesScaleEffect.h"

namespace game::snake::model {

// The short bump that eaten food sends from the head to the tail: a triangle of full width
// `effectDistance` whose centre thickens the body by 1 + `maxScale`. Positions and speed are
// in relative body units (0 head, 1 tail), so the bump crosses any body in the same time.
// It vanishes as soon as its centre reaches the tail.
class NodesScaleEffect : public common::INodesScaleEffect {
 public:
  NodesScaleEffect(float speed, float maxScale, float effectDistance);

  bool IsComplete() const override { return _isComplete; }
  void UpdateTime(float timeStep) override;
  float GetEffectScale(float relativelyPosition) override;
  void GetEffectScales(std::span<const float> relativePositions, std::span<float> scales) override;
  void SetActive(bool isActive) override { _isActive = isActive; }
  // Where the centre of the bulge is along the body now (0 head, 1 tail; outside while it enters or leaves).
  float Place() const { return _startPosition + _speed * _workTime; }

 private:
  // The thickness at `relativelyPosition` for the window [low, high] around `centre`.
  float ScaleIn(float relativelyPosition, float low, float high, float centre) const;

  float _speed;
  float _maxScale;
  float _effectDistance;
  float _startPosition;  // the front edge starts at the head
  float _workTime = 0.0f;
  bool _isActive = true;
  bool _isComplete = false;
};

}  // namespace game::snake::model
