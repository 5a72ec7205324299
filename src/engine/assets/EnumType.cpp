/*
 * Translates between enum names and values by linear search through one list of pairs, so the
 * first match wins on duplicates and listings keep the order given.
 */
#include "engine/assets/EnumType.h"

namespace engine::assets {

const long long* EnumType::ValueOf(std::string_view name) const {
  // The result points into _values and lives no longer than this object.
  for (const auto& [n, v] : _values)
    if (n == name) return &v;
  return nullptr;
}

const std::string* EnumType::NameOf(long long value) const {
  for (const auto& [n, v] : _values)
    if (v == value) return &n;
  return nullptr;
}

std::vector<std::string> EnumType::Names() const {
  std::vector<std::string> names;
  for (const auto& [n, v] : _values) names.push_back(n);
  return names;
}

std::string EnumType::ListNames() const {
  std::string list;
  for (const auto& [n, v] : _values) list += (list.empty() ? "" : ", ") + n;
  return list;
}

}  // namespace engine::assets
