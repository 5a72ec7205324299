/*
 * Sums the all-layers count and those of the mask's set bits, clearing the lowest bit each turn.
 */
#include "engine/physics/LayerChanges.h"

#include <bit>

namespace engine::physics {

std::uint64_t LayerChanges::VersionOf(common::LayerMask mask) const {
  std::uint64_t version = _all;
  for (; mask != 0; mask &= mask - 1) version += _counts[static_cast<std::size_t>(std::countr_zero(mask))];
  return version;
}

}  // namespace engine::physics
