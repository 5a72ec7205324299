#pragma once

namespace engine::core {
class SceneObject;
}

namespace game::level {

// How long the snakes of a level can grow at most, so that the room for their bodies (body
// parts with their colliders, the lists indexed by node) is made while the level is built
// rather than in the frame a body outgrows it.
class LevelGrowth {
 public:
  // Nodes that all of the level's food items and lengthening triggers (the gates and the
  // rewards enemies carry) add together, `nodesDistance` apart: no snake can grow by more in
  // one play of the level, as each item is eaten once and each trigger used once.
  static int NodesAddedAtMost(const engine::core::SceneObject& level, float nodesDistance);

  // Cuts the level's obstacles can make: one for each of their colliders (switched off ones
  // included), at most kMostCuts.
  static int CutsAtMost(const engine::core::SceneObject& level);

  // Makes the player's snake in `level` room for its start length plus that growth, and for
  // the level's cuts of tails as long as that.
  static void ReservePlayerBody(engine::core::SceneObject& level, float nodesDistance);

 private:
  // Room is made for no more nodes than this: a level whose items promise more (a typing
  // slip in a food's length) grows its bodies in play past it, as any body did before.
  static constexpr int kMostNodes = 4096;
  // Each cut's part is made ahead with room for a whole body: a level of many obstacles keeps
  // this many waiting, and cuts beyond them make their parts in play.
  static constexpr int kMostCuts = 8;
};

}  // namespace game::level
