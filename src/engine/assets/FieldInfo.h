#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::assets {

class ReadContext;
class WriteContext;
class CopyContext;

// One editor-set field of a component or record, with its value reached through a pointer
// to the owning instance (of the class the field list was declared for).
struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const nlohmann::json& value, ReadContext& context)> read;
  std::function<nlohmann::json(const void* owner, WriteContext& context)> write;
  std::function<void(void* target, const void* source, CopyContext& context)> copy;
};

}  // namespace engine::assets
