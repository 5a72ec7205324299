#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::assets {

// The names of an enum's values, as written in data files.
class EnumType {
 public:
  EnumType(std::string name, std::vector<std::pair<std::string, long long>> values)
      : _name(std::move(name)), _values(std::move(values)) {}

  const std::string& Name() const { return _name; }
  // nullptr when no value has the name.
  const long long* ValueOf(std::string_view name) const;
  // nullptr when no name has the value.
  const std::string* NameOf(long long value) const;
  // "Player, Enemy", for messages.
  std::string ListNames() const;
  std::vector<std::string> Names() const;

 private:
  std::string _name;
  std::vector<std::pair<std::string, long long>> _values;
};

}  // namespace engine::assets
