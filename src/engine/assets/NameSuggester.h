#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

// Finds the known name a misspelt one most likely meant, for messages such as
// unknown component "Markr" (did you mean "Marker"?).
class NameSuggester {
 public:
  // Longer names get no suggestion: the edit distance costs the product of the lengths.
  static constexpr std::size_t kMaxComparedLength = 128;

  // The closest candidate within a few edits (case counts as half a mistake); empty when
  // nothing is close enough.
  static std::string Closest(std::string_view name, const std::vector<std::string>& candidates);
  // " (did you mean \"X\"?)" or empty.
  static std::string Hint(std::string_view name, const std::vector<std::string>& candidates);
};

}  // namespace engine::assets
