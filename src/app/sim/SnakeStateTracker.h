#pragma once

#include <string>
#include <vector>

#include "app/sim/FrameRecord.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine::core {
class World;
}
namespace engine::cameras {
class CameraBlender;
class VirtualCamera;
}
namespace game::snake::control {
class SnakeController;
}

namespace app::sim {

// Fills a frame's record with the live camera and every snake seen in the run, in the order
// they appeared (FrameRecord lists the fields). Read at the end of a frame, a snake that died
// in it shows the state its last step left; from then on it stays in the list with "alive":
// false and that state. A snake whose object is gone too (its level was replaced) is dropped.
// Each snake's record carries a revision (FrameRecord::Snake::revision) that moves whenever
// one of its fields does; a place of the frame's list that already holds that revision is not
// copied again.
class SnakeStateTracker {
 public:
  void Record(const engine::core::World& world, FrameRecord& outRecord);

 private:
  struct Seen {
    engine::core::Handle<engine::core::SceneObject> root;
    engine::core::Handle<game::snake::control::SnakeController> controller;
    FrameRecord::Snake last;
    bool pathWritten = false;  // last.name holds the path at the naming version seen
  };

  void Discover(const engine::core::World& world);
  void RecordCamera(const engine::core::World& world, FrameRecord& outRecord);
  bool PathsUnchanged(const engine::core::World& world) const;
  // `pathKnown`: ioSnake.name already holds the controller's object path. Changes only the
  // fields whose values moved; true when any did.
  static bool Describe(const game::snake::control::SnakeController& controller, bool pathKnown,
                       FrameRecord::Snake& ioSnake);

  std::vector<Seen> _seen;
  std::vector<game::snake::control::SnakeController*> _controllers;
  engine::core::Handle<engine::cameras::CameraBlender> _blender;
  // The world and its creation count at the last look for snakes.
  const engine::core::World* _worldSeen = nullptr;
  int _creationsSeen = -1;
  // The world and its naming version when the kept paths were written: while both stay the
  // same, so do the paths.
  const engine::core::World* _namingWorld = nullptr;
  unsigned _namingSeen = 0;
  engine::core::Handle<const engine::cameras::VirtualCamera> _livePathOf;  // the camera _livePath names
  std::string _livePath;
};

}  // namespace app::sim
