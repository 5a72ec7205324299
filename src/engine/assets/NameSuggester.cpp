#include "engine/assets/NameSuggester.h"

#include <algorithm>
#include <cctype>

namespace engine::assets {

namespace {

// Edit distance in half steps: a change of case only costs 1, any other edit 2.
int Distance(std::string_view a, std::string_view b) {
  std::vector<int> previous(b.size() + 1);
  std::vector<int> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = static_cast<int>(j) * 2;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i) * 2;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const char x = a[i - 1];
      const char y = b[j - 1];
      const int substitute = x == y ? 0
                             : std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)) ? 1
                                                                                                                       : 2;
      current[j] = std::min({previous[j] + 2, current[j - 1] + 2, previous[j - 1] + substitute});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string NameSuggester::Closest(std::string_view name, const std::vector<std::string>& candidates) {
  // Nothing a person meant to type is that long; comparing it would cost its length squared.
  if (name.size() > kMaxComparedLength) return {};
  // Up to two edits for short names, about one in four for long ones.
  const int allowed = static_cast<int>(std::max<std::size_t>(2, name.size() / 4)) * 2;
  std::string best;
  int bestDistance = allowed + 1;
  for (const auto& candidate : candidates) {
    // Every character of difference in length is at least one edit.
    const std::size_t gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    if (static_cast<int>(gap) * 2 > allowed) continue;
    const int distance = Distance(name, candidate);
    if (distance < bestDistance && distance > 0) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::string NameSuggester::Hint(std::string_view name, const std::vector<std::string>& candidates) {
  const std::string closest = Closest(name, candidates);
  return closest.empty() ? std::string() : " (did you mean \"" + closest + "\"?)";
}

}  // namespace engine::assets
