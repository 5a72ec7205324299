#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldInfo.h"

namespace engine::assets {

// A plain record class known by name: configuration assets are files holding one record
// ("Configs/GameConfig" holds a GameConfig), and records nest inside components.
class RecordType {
 public:
  RecordType(std::string name, std::type_index type, const std::vector<FieldInfo>* fields,
             std::function<std::shared_ptr<void>()> create)
      : _name(std::move(name)), _type(type), _fields(fields), _create(std::move(create)) {}

  const std::string& Name() const { return _name; }
  std::type_index Type() const { return _type; }
  const std::vector<FieldInfo>& Fields() const { return *_fields; }
  // A default-constructed record.
  std::shared_ptr<void> Create() const { return _create(); }

 private:
  std::string _name;
  std::type_index _type;
  const std::vector<FieldInfo>* _fields;
  std::function<std::shared_ptr<void>()> _create;
};

}  // namespace engine::assets
