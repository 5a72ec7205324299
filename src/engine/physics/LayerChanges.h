#pragma once

#include <array>
#include <cstdint>

#include "common/LayerType.h"

namespace engine::physics {

// A change count per physics layer: bumped whenever a collider of the layer registers,
// leaves, moves, is resized or switches its trigger flag or layer, and for every layer when
// the rules that queries follow change. The counts only grow, so the sum over a mask's layers
// moves on exactly when one of them did: a query over those layers asked again with the same
// arguments, while the sum stands, must give the same answer.
class LayerChanges {
 public:
  // Layers outside 0-31 are seen by no query and count nowhere.
  void Bump(int layer) {
    if (layer >= 0 && layer < kLayers) ++_counts[static_cast<std::size_t>(layer)];
  }
  void BumpAll() { ++_all; }
  std::uint64_t VersionOf(common::LayerMask mask) const;

 private:
  static constexpr int kLayers = 32;
  std::array<std::uint64_t, kLayers> _counts{};
  std::uint64_t _all = 0;
};

}  // namespace engine::physics
