/*
 * Tells the player's snake from an enemy one, with fixed integer values.
 */
#pragma once

namespace common {

enum class SnakeType : int {
  Player = 0,
  Enemy = 1,
};

}  // namespace common
