#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldRange.h"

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
  // The numbers the field may hold and is meant for, checked on every number read for it.
  std::optional<FieldRange> range;
  // The field must be given a value that is not null or "" (a reference the owner uses every
  // frame): checked once the last layer of a component or the whole record is read.
  bool required = false;
  // A check of the whole owner once its fields are read (values that depend on each other,
  // such as a minimum below a maximum); records problems in the context.
  std::function<void(const void* owner, ReadContext& context)> check;
};

}  // namespace engine::assets
