#pragma once

#include "common/Vec3.h"

namespace game::snake::model {

// One node of a snake body. The node marks the underside line of the tube; the chain runs
// from the head (index 0) to the tail.
struct SnakeNode {
  explicit SnakeNode(const common::Vec3& position) : Position(position) {}

  common::Vec3 Position;
  // Node 0: unit direction of the head's last move. Others: unit vector toward the predecessor.
  common::Vec3 Direction = common::Vec3::Forward();
  // Distance along the chain from node 0 (units).
  float NodeLength = 0.0f;
  // Share, 0 to 1, of the full spacing to the predecessor; 0 for a node just inserted.
  float DistanceScale = 1.0f;
  // Body thickness factor at this node.
  float NodeScale = 1.0f;
  // Extra thickness written by the bulge effects; multiplies NodeScale in the mesh.
  float EffectNodeScale = 1.0f;
};

}  // namespace game::snake::model
