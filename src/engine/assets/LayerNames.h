#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

// The names of the 32 physics layers, as written in data files ("layer": "Food",
// layer masks as ["Ground", "Obstacles"]). It starts with the game's built-in layers
// (Default 0, Snake 6, InteractiveItems 7, Obstacles 8, SnakePart 9, Ground 10, Food 11);
// the physics settings loader may rename or add layers with Set before content is read.
class LayerNames {
 public:
  static constexpr int kLayerCount = 32;

  LayerNames();

  // -1 when no layer has the name.
  int IndexOf(std::string_view name) const;
  // Empty for an unnamed layer or an index outside 0..31.
  const std::string& NameOf(int index) const;
  void Set(int index, std::string name);
  // The names in use, for suggestions in messages.
  std::vector<std::string> AllNames() const;
  void ClearAll();

 private:
  std::array<std::string, kLayerCount> _names;
};

}  // namespace engine::assets
