#pragma once

#include <unordered_map>

namespace engine::core {
class Tracked;
}

namespace engine::assets {

// Maps the objects and components of a copied tree to their copies, so references inside
// the tree point into the copy while references to anything outside stay as they are.
class CopyContext {
 public:
  void Map(const core::Tracked* original, core::Tracked* copy) { _copies[original] = copy; }
  // The copy of `original`, or `original` itself when it is not part of the copied tree.
  core::Tracked* Remap(core::Tracked* original) const {
    const auto it = _copies.find(original);
    return it != _copies.end() ? it->second : original;
  }

 private:
  std::unordered_map<const core::Tracked*, core::Tracked*> _copies;
};

}  // namespace engine::assets
