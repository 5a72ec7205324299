#pragma once

#include <string>
#include <vector>

#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace game::snake::model {

// The body parts of one snake: child objects of the snake's object, each with a trigger box
// collider. A part given back is retired (engine::core::World::Retire): for the rest of the
// frame it is as good as destroyed, from the end of the frame it waits switched off, and a
// part taken later comes out exactly as a freshly made one would (at the origin, parented
// keeping that placement, placed, with a unit box collider switched on as a trigger placed
// by the snake model), so that queries, contacts and their order cannot tell the two apart.
//
// Parts are made CAPACITY_STEP at a time when none is waiting, so a snake that grows makes
// objects once per step, not once per food.
class SnakePartPool {
 public:
  static constexpr int CAPACITY_STEP = 64;

  struct Part {
    engine::core::Handle<engine::core::SceneObject> object;
    engine::core::Handle<engine::physics::BoxCollider> collider;
  };

  // Parts become children of `root` and are named `name` + "_" + their node index.
  SnakePartPool(engine::core::SceneObject& root, std::string name);

  // A part for node `index` at `position`, `index`-th among the root's children.
  Part Take(int index, const common::Vec3& position);
  // Makes parts, a step at a time, until there are at least `parts`.
  void Reserve(int parts);
  // Takes the part out of play at the end of the frame, for a later Take.
  void Return(engine::core::SceneObject& part);
  // Parts made so far, in play or waiting.
  int Capacity() const { return _capacity; }

 private:
  void Grow();
  // Moves the parts whose retirement has taken effect to the waiting ones.
  void CollectRetired();
  std::string PartName(int index) const;

  engine::core::Handle<engine::core::SceneObject> _root;
  std::string _name;
  int _capacity = 0;
  std::vector<Part> _waiting;   // last out first
  std::vector<Part> _retiring;  // given back, still in play until the frame ends
};

}  // namespace game::snake::model
