#pragma once

#include <string>

namespace engine::assets {
class TypeRegistry;
}

namespace app::check {

// The ranges and required fields of every registered component and record as a Markdown
// table: docs/content.md carries it ("Field ranges"), and a test keeps the two the same.
class RangeTable {
 public:
  static std::string Markdown(const engine::assets::TypeRegistry& registry);
};

}  // namespace app::check
