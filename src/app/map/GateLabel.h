#pragma once

#include <string>
#include <vector>

namespace engine::core {
class SceneObject;
}

namespace app::map {

// What a gate does, in the words a map writes on it, worked out from the scale triggers on
// the gate's object: "+5" / "-3" for nodes, "w+0.3" for width, "h+0.5" for the head; one line per
// effect (a map has little room on a 4-unit gate).
class GateLabel {
 public:
  static std::vector<std::string> Lines(const engine::core::SceneObject& gate);
  // A gate is drawn as good unless one of its effects takes something away.
  static bool IsGood(const engine::core::SceneObject& gate);
};

}  // namespace app::map
