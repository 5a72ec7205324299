/*
 * Moves an object's fields between JSON and memory by walking a list of field descriptions that
 * carry their own read, write, copy and check functions, and supplies the codecs for the basic
 * value types. Problems are recorded in the context and reading moves on to the next field, so one
 * pass can report several. A codec assigns its target only once the whole value is accepted, so a
 * refused value leaves the target as it was. Range checks follow each field's read, and checks of
 * the whole owner come last.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>

#include "engine/assets/LayerNames.h"
#include "engine/assets/NameSuggester.h"

namespace engine::assets {

// Driven by the keys of the JSON object, not by the field list: a field without a key is not
// touched and keeps the value the owner already has. Fields are therefore read in the document's
// order, and a read function can't count on another field being there yet.
void ReadFieldsFrom(const std::vector<FieldInfo>& fields, void* owner, const Json& object, ReadContext& context,
                    std::string_view typeName) {
  for (const auto& [key, value] : object.items()) {
    auto at = context.At(key);
    const FieldInfo* field = nullptr;
    for (const auto& candidate : fields)
      if (candidate.name == key) field = &candidate;
    if (field == nullptr) {
      std::string known;
      std::vector<std::string> names;
      for (const auto& candidate : fields) {
        known += (known.empty() ? "" : ", ") + candidate.name;
        names.push_back(candidate.name);
      }
      // The message carries one addition: a suggestion if there is one, else the list of known
      // fields, else the remark that the type has none.
      const std::string hint = NameSuggester::Hint(key, names);
      context.Fail("unknown field \"" + key + "\" of " + std::string(typeName) +
                   (!hint.empty() ? hint : known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
      continue;
    }
    // The error count before the read tells whether this very field failed. A value that was
    // refused is then not reported a second time for its range, while errors of earlier fields
    // don't stop the check.
    const std::size_t problemsBefore = context.Errors().size();
    field->read(owner, value, context);
    if (field->range && context.Errors().size() == problemsBefore) CheckNumbersInRange(*field->range, value, context);
  }
  // Checks of the whole owner only make sense on values that all read.
  if (context.HasErrors()) return;
  for (const auto& field : fields)
    if (field.check) field.check(owner, context);
}

// Looks at the JSON rather than the stored value, so one range covers fields of many shapes.
// Arrays and objects are searched to any depth: with an upper limit of 10, [1, 50] fails at index
// 1. Strings, booleans and null pass without a word, and a number that is refused gets no extra
// warning.
void CheckNumbersInRange(const FieldRange& range, const Json& value, ReadContext& context) {
  if (value.is_number()) {
    const double number = value.get<double>();
    if (!range.Allows(number)) {
      context.Fail(value.dump() + " is out of range (" + range.AllowedText() + ")");
    } else if (!range.IsUsual(number)) {
      context.Warn(value.dump() + " is outside the usual range (" + range.UsualText() + ")");
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto at = context.At(i);
      CheckNumbersInRange(range, value[i], context);
    }
  } else if (value.is_object()) {
    for (const auto& [key, element] : value.items()) {
      auto at = context.At(key);
      CheckNumbersInRange(range, element, context);
    }
  }
}

// Judges the layers together, so a field may be given in just one of them. The last layer holding
// the key decides, even when it holds nothing: {"name": "A"} followed by {"name": ""} fails. Null
// and "" count as empty, but 0, false and [] don't.
void CheckRequiredFields(const std::vector<FieldInfo>& fields, const std::vector<const Json*>& layers,
                         ReadContext& context, std::string_view typeName) {
  for (const auto& field : fields) {
    if (!field.required) continue;
    const Json* given = nullptr;
    // The contains test must come first, because the const operator[] of the JSON library requires
    // the key to exist.
    for (const Json* layer : layers)
      if (layer->contains(field.name)) given = &(*layer)[field.name];
    const bool empty = given == nullptr || given->is_null() || (given->is_string() && given->get_ref<const std::string&>().empty());
    if (!empty) continue;
    context.Fail(std::string(typeName) + " needs its field \"" + field.name + "\"" +
                 (given == nullptr ? " (it is not given)" : " (it names nothing)"));
  }
}

// Writes every field, including those still at their defaults.
Json WriteFieldsTo(const std::vector<FieldInfo>& fields, const void* owner, WriteContext& context) {
  Json object = Json::object();
  for (const auto& field : fields) object[field.name] = field.write(owner, context);
  return object;
}

void CopyFields(const std::vector<FieldInfo>& fields, void* target, const void* source, CopyContext& context) {
  for (const auto& field : fields) field.copy(target, source, context);
}

// On false, `out` may already hold the refused number, so callers must test the result before
// using it.
bool ReadInteger(const Json& value, long long minimum, unsigned long long maximum, long long& out,
                 ReadContext& context) {
  bool inRange = false;
  // Unsigned is asked first because is_number_integer is also true for unsigned numbers, and those
  // above the signed limit would not survive being read as long long.
  if (value.is_number_unsigned()) {
    const auto v = value.get<unsigned long long>();
    inRange = v <= maximum;
    out = static_cast<long long>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<long long>();
    // The test for v < 0 guards the cast: -1 as unsigned would become the largest value and fail
    // against the maximum even where the minimum permits it.
    inRange = v >= minimum && (v < 0 || static_cast<unsigned long long>(v) <= maximum);
    out = v;
  } else {
    // A number written as 3.0 also ends here, since the parser stores it as floating point.
    context.Fail("expected a whole number, found " + DescribeJson(value));
    return false;
  }
  if (!inRange) {
    context.Fail(value.dump() + " is out of range (" + std::to_string(minimum) + " to " + std::to_string(maximum) +
                 ")");
  }
  return inRange;
}

void FieldCodec<bool>::Read(const Json& in, bool& out, ReadContext& context) {
  if (!in.is_boolean()) {
    context.Fail("expected true or false, found " + DescribeJson(in));
    return;
  }
  out = in.get<bool>();
}

namespace {

bool ReadNumber(const Json& in, double& out, ReadContext& context) {
  if (!in.is_number()) {
    context.Fail("expected a number, found " + DescribeJson(in));
    return false;
  }
  out = in.get<double>();
  return true;
}

// Reads `count` numbers from [a, b, ...] or {"x": a, "y": b, ...}; missing object keys keep
// the values in `out`.
bool ReadComponents(const Json& in, float* out, int count, ReadContext& context) {
  static const char* const kNames[] = {"x", "y", "z", "w"};
  const std::string shape = count == 2 ? "[x, y]" : "[x, y, z]";
  if (in.is_array()) {
    if (static_cast<int>(in.size()) != count) {
      context.Fail("expected " + shape + ", found an array of " + std::to_string(in.size()) + " values");
      return false;
    }
    // A bad element doesn't end the loop, so each one is reported. [1, "a", 2] stores 1 and 2 and
    // still returns false, which is why callers pass a scratch array and copy it only on success.
    bool ok = true;
    for (int i = 0; i < count; ++i) {
      auto at = context.At(static_cast<std::size_t>(i));
      double v = 0.0;
      if (ReadNumber(in[i], v, context)) {
        out[i] = static_cast<float>(v);
      } else {
        ok = false;
      }
    }
    return ok;
  }
  if (in.is_object()) {
    bool ok = true;
    for (const auto& [key, value] : in.items()) {
      auto at = context.At(key);
      // Only the first `count` names can match, so "z" is an unknown key for a two-part vector.
      int index = -1;
      for (int i = 0; i < count; ++i)
        if (key == kNames[i]) index = i;
      double v = 0.0;
      if (index < 0) {
        context.Fail("unknown key \"" + key + "\" (expected " + shape + ")");
        ok = false;
      } else if (ReadNumber(value, v, context)) {
        out[index] = static_cast<float>(v);
      } else {
        ok = false;
      }
    }
    return ok;
  }
  context.Fail("expected " + shape + ", found " + DescribeJson(in));
  return false;
}

// Stops at the first problem within a key, unlike ReadComponents. Tangents that are left out stay
// 0: [0.5, 2] gives time 0.5, value 2 and both tangents 0.
bool ReadCurveKey(const Json& in, common::CurveKey& key, ReadContext& context) {
  float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (in.is_array()) {
    if (in.size() != 2 && in.size() != 4) {
      context.Fail("expected a key [time, value] or [time, value, inTangent, outTangent], found an array of " +
                   std::to_string(in.size()) + " values");
      return false;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
      auto at = context.At(i);
      double v = 0.0;
      if (!ReadNumber(in[i], v, context)) return false;
      parts[i] = static_cast<float>(v);
    }
  } else if (in.is_object()) {
    static const char* const kNames[] = {"time", "value", "inTangent", "outTangent"};
    for (const auto& [name, value] : in.items()) {
      auto at = context.At(name);
      int index = -1;
      for (int i = 0; i < 4; ++i)
        if (name == kNames[i]) index = i;
      double v = 0.0;
      if (index < 0) {
        context.Fail("unknown key \"" + name + "\" of a curve key (time, value, inTangent, outTangent)");
        return false;
      }
      if (!ReadNumber(value, v, context)) return false;
      parts[index] = static_cast<float>(v);
    }
    // The object form may omit the tangents, but a missing time or value would otherwise pass
    // unnoticed as 0.
    if (!in.contains("time") || !in.contains("value")) {
      context.Fail("a curve key needs \"time\" and \"value\"");
      return false;
    }
  } else {
    context.Fail("expected a curve key [time, value], found " + DescribeJson(in));
    return false;
  }
  key = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

// Accepts a layer's name or its index from 0 to kLayerCount - 1; `out` is set only on success.
bool ReadLayerIndex(const Json& in, int& out, ReadContext& context) {
  if (in.is_string()) {
    const int index = context.Layers().IndexOf(in.get<std::string>());
    if (index < 0) {
      context.Fail("unknown layer \"" + in.get<std::string>() + "\"" +
                   NameSuggester::Hint(in.get<std::string>(), context.Layers().AllNames()));
      return false;
    }
    out = index;
    return true;
  }
  long long value = 0;
  if (in.is_number_integer()) {
    if (!ReadInteger(in, 0, LayerNames::kLayerCount - 1, value, context)) return false;
    out = static_cast<int>(value);
    return true;
  }
  context.Fail("expected a layer name or number, found " + DescribeJson(in));
  return false;
}

// A layer without a name is written as its index, which ReadLayerIndex takes back.
Json WriteLayerIndex(int value, const LayerNames& names) {
  const std::string& name = names.NameOf(value);
  return name.empty() ? Json(value) : Json(name);
}

}  // namespace

void FieldCodec<float>::Read(const Json& in, float& out, ReadContext& context) {
  double v = 0.0;
  if (ReadNumber(in, v, context)) out = static_cast<float>(v);
}

void FieldCodec<double>::Read(const Json& in, double& out, ReadContext& context) {
  double v = 0.0;
  if (ReadNumber(in, v, context)) out = v;
}

void FieldCodec<std::string>::Read(const Json& in, std::string& out, ReadContext& context) {
  if (!in.is_string()) {
    context.Fail("expected a string, found " + DescribeJson(in));
    return;
  }
  out = in.get<std::string>();
}

// The scratch array starts from the current value so that the object form can change one part:
// {"x": 5} on (1, 2) gives (5, 2).
void FieldCodec<common::Vec2>::Read(const Json& in, common::Vec2& out, ReadContext& context) {
  float parts[2] = {out.x, out.y};
  if (ReadComponents(in, parts, 2, context)) out = {parts[0], parts[1]};
}

Json FieldCodec<common::Vec2>::Write(const common::Vec2& value, WriteContext&) { return Json::array({value.x, value.y}); }

void FieldCodec<common::Vec3>::Read(const Json& in, common::Vec3& out, ReadContext& context) {
  float parts[3] = {out.x, out.y, out.z};
  if (ReadComponents(in, parts, 3, context)) out = {parts[0], parts[1], parts[2]};
}

Json FieldCodec<common::Vec3>::Write(const common::Vec3& value, WriteContext&) {
  return Json::array({value.x, value.y, value.z});
}

// Data files hold Euler angles, not the four quaternion parts. The current rotation is turned into
// angles first, so an object naming only "y" keeps the other two.
void FieldCodec<common::Quat>::Read(const Json& in, common::Quat& out, ReadContext& context) {
  common::Vec3 euler = out.ToEuler();
  float parts[3] = {euler.x, euler.y, euler.z};
  if (ReadComponents(in, parts, 3, context)) out = common::Quat::Euler(parts[0], parts[1], parts[2]);
}

Json FieldCodec<common::Quat>::Write(const common::Quat& value, WriteContext&) {
  const common::Vec3 euler = value.ToEuler();
  return Json::array({euler.x, euler.y, euler.z});
}

// Goes through all keys even after a bad one, to report each, but replaces the curve only when
// every key was read. An empty list gives a curve without keys.
void FieldCodec<common::Curve>::Read(const Json& in, common::Curve& out, ReadContext& context) {
  if (!in.is_array()) {
    context.Fail("expected a curve (a list of keys [time, value]), found " + DescribeJson(in));
    return;
  }
  std::vector<common::CurveKey> keys;
  bool ok = true;
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto at = context.At(i);
    common::CurveKey key;
    if (ReadCurveKey(in[i], key, context)) {
      keys.push_back(key);
    } else {
      ok = false;
    }
  }
  if (ok) out = common::Curve(std::move(keys));
}

// Always writes the four-part form, so a key read from [0.5, 2] comes back as [0.5, 2, 0, 0].
Json FieldCodec<common::Curve>::Write(const common::Curve& value, WriteContext&) {
  Json keys = Json::array();
  for (const auto& key : value.Keys()) keys.push_back(Json::array({key.time, key.value, key.inTangent, key.outTangent}));
  return keys;
}

void FieldCodec<common::LayerType>::Read(const Json& in, common::LayerType& out, ReadContext& context) {
  int index = 0;
  if (ReadLayerIndex(in, index, context)) out = static_cast<common::LayerType>(index);
}

Json FieldCodec<common::LayerType>::Write(common::LayerType value, WriteContext& context) {
  return WriteLayerIndex(static_cast<int>(value), context.Layers());
}

void LayerIndexCodec::Read(const Json& in, int& out, ReadContext& context) {
  int index = 0;
  if (ReadLayerIndex(in, index, context)) out = index;
}

Json LayerIndexCodec::Write(int value, WriteContext& context) { return WriteLayerIndex(value, context.Layers()); }

// A bare number is the mask itself, while a number inside a list is a layer index: 3 sets the mask
// to 3, but [3] selects layer 3. An empty list gives mask 0.
void LayerMaskCodec::Read(const Json& in, common::LayerMask& out, ReadContext& context) {
  if (in.is_number_integer()) {
    long long value = 0;
    if (ReadInteger(in, 0, 0xFFFFFFFFull, value, context)) out = static_cast<common::LayerMask>(value);
    return;
  }
  if (!in.is_array()) {
    context.Fail("expected a list of layer names such as [\"Ground\", \"Obstacles\"], found " + DescribeJson(in));
    return;
  }
  common::LayerMask mask = 0;
  bool ok = true;
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto at = context.At(i);
    int index = 0;
    if (ReadLayerIndex(in[i], index, context)) {
      // Combining with OR makes a layer listed twice count once.
      mask |= common::MaskOfLayer(index);
    } else {
      ok = false;
    }
  }
  if (ok) out = mask;
}

// Writes the list form even if the mask was read from a number, in index order, with indexes for
// unnamed layers.
Json LayerMaskCodec::Write(common::LayerMask value, WriteContext& context) {
  Json names = Json::array();
  for (int i = 0; i < LayerNames::kLayerCount; ++i)
    if ((value & common::MaskOfLayer(i)) != 0) names.push_back(WriteLayerIndex(i, context.Layers()));
  return names;
}

// Takes names only, never numbers. A null `type` means the enum was not registered, and is
// reported as a problem of the field.
bool ReadEnumValue(const Json& in, const EnumType* type, long long& out, ReadContext& context) {
  if (type == nullptr) {
    context.Fail("this enum field's type has no registered names");
    return false;
  }
  if (!in.is_string()) {
    context.Fail("expected one of " + type->ListNames() + ", found " + DescribeJson(in));
    return false;
  }
  const long long* value = type->ValueOf(in.get<std::string>());
  if (value == nullptr) {
    // One close match replaces the full list of names in the message.
    const std::string hint = NameSuggester::Closest(in.get<std::string>(), type->Names());
    context.Fail("\"" + in.get<std::string>() + "\" is not a value of " + type->Name() + " (" +
                 (hint.empty() ? type->ListNames() : "did you mean \"" + hint + "\"?") + ")");
    return false;
  }
  out = *value;
  return true;
}

// Falls back to the plain number when there is no type or no name for the value.
Json WriteEnumValue(long long value, const EnumType* type) {
  const std::string* name = type != nullptr ? type->NameOf(value) : nullptr;
  return name != nullptr ? Json(*name) : Json(value);
}

}  // namespace engine::assets
