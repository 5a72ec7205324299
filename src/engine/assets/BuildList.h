#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldList.h"

namespace engine::assets {

// content/BuildList.json: the scenes of the game by build index, as template paths
// ({"scenes": ["Scenes/Game"]}).
struct BuildList {
  static constexpr const char* kPath = "BuildList";

  std::vector<std::string> scenes;

  static void DescribeFields(FieldList<BuildList>& fields);
};

}  // namespace engine::assets
