#pragma once

#include <cstdint>
#include <random>

#include "engine/input/IInputSource.h"

namespace app::soak {

// A restless player: presses, drags and lets go at random, and presses the result screens'
// buttons when they are up, so play goes on from level to level for as long as it runs. The
// same seed gives the same input, frame for frame.
class RandomInputSource : public engine::input::IInputSource {
 public:
  explicit RandomInputSource(std::uint64_t seed);

  void Attach(engine::core::World& world, engine::input::InputFrame& frame) override;
  void Poll(engine::input::InputFrame& frame) override;

 private:
  bool Chance(double probability) { return std::bernoulli_distribution(probability)(_random); }
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(_random); }
  void MovePointer(engine::input::InputFrame& frame);
  void PressAResultButton() const;

  std::mt19937_64 _random;
  engine::core::World* _world = nullptr;
  std::int64_t _frame = 0;
};

}  // namespace app::soak
