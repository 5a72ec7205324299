#pragma once

#include <cstdint>

namespace common {

// The physics layer of a scene object. A layer mask is a 32-bit set with bit n for layer n.
enum class LayerType : int {
  Default = 0,
  Snake = 6,             // a snake's root object
  InteractiveItems = 7,  // gates
  Obstacles = 8,         // objects that cut the body
  SnakePart = 9,         // body parts
  Ground = 10,           // walkable geometry
  Food = 11,             // food items
};

using LayerMask = std::uint32_t;

constexpr LayerMask MaskOf(LayerType layer) { return LayerMask{1} << static_cast<int>(layer); }
constexpr LayerMask MaskOfLayer(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0u; }

}  // namespace common
