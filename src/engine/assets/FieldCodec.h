#pragma once

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Curve.h"
#include "common/LayerType.h"
#include "common/Quat.h"
#include "common/Vec2.h"
#include "common/Vec3.h"
#include "engine/assets/CopyContext.h"
#include "engine/assets/EnumType.h"
#include "engine/assets/FieldList.h"
#include "engine/assets/LazyAsset.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/WriteContext.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

// The kinds of editor-set fields. Each FieldCodec<T> reads a T from JSON (recording a
// problem in the context rather than throwing), writes it back, and copies it (remapping
// object references for copies of live trees).
namespace engine::assets {

using Json = nlohmann::json;

// Reads, writes and copies the declared fields of one instance; unknown keys are problems.
void ReadFieldsFrom(const std::vector<FieldInfo>& fields, void* owner, const Json& object, ReadContext& context,
                    std::string_view typeName);
// Every number of `value` (each axis of a vector, each element of a list) against the range:
// an error outside the allowed range, a warning outside the usual one.
void CheckNumbersInRange(const FieldRange& range, const Json& value, ReadContext& context);
// Each required field of `fields` must be given, not null or "", by the last of `layers`
// (the JSON objects read, in order) that mentions it; the problem is recorded at the
// context's current position.
void CheckRequiredFields(const std::vector<FieldInfo>& fields, const std::vector<const Json*>& layers,
                         ReadContext& context, std::string_view typeName);
Json WriteFieldsTo(const std::vector<FieldInfo>& fields, const void* owner, WriteContext& context);
void CopyFields(const std::vector<FieldInfo>& fields, void* target, const void* source, CopyContext& context);

// Integer readers shared by every integral type: false (and a recorded problem) when the
// value is not an integer within [minimum, maximum].
bool ReadInteger(const Json& value, long long minimum, unsigned long long maximum, long long& out,
                 ReadContext& context);

template <>
struct FieldCodec<bool> {
  static void Read(const Json& in, bool& out, ReadContext& context);
  static Json Write(bool value, WriteContext&) { return value; }
  static void Copy(bool& target, bool source, CopyContext&) { target = source; }
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static void Read(const Json& in, T& out, ReadContext& context) {
    long long value = 0;
    if (ReadInteger(in, static_cast<long long>(std::numeric_limits<T>::min()),
                    static_cast<unsigned long long>(std::numeric_limits<T>::max()), value, context)) {
      out = static_cast<T>(value);
    }
  }
  static Json Write(T value, WriteContext&) { return value; }
  static void Copy(T& target, T source, CopyContext&) { target = source; }
};

template <>
struct FieldCodec<float> {
  static void Read(const Json& in, float& out, ReadContext& context);
  static Json Write(float value, WriteContext&) { return value; }
  static void Copy(float& target, float source, CopyContext&) { target = source; }
};

template <>
struct FieldCodec<double> {
  static void Read(const Json& in, double& out, ReadContext& context);
  static Json Write(double value, WriteContext&) { return value; }
  static void Copy(double& target, double source, CopyContext&) { target = source; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& in, std::string& out, ReadContext& context);
  static Json Write(const std::string& value, WriteContext&) { return value; }
  static void Copy(std::string& target, const std::string& source, CopyContext&) { target = source; }
};

// [x, y] or {"x": .., "y": ..}.
template <>
struct FieldCodec<common::Vec2> {
  static void Read(const Json& in, common::Vec2& out, ReadContext& context);
  static Json Write(const common::Vec2& value, WriteContext&);
  static void Copy(common::Vec2& target, const common::Vec2& source, CopyContext&) { target = source; }
};

// [x, y, z] or {"x": .., "y": .., "z": ..}.
template <>
struct FieldCodec<common::Vec3> {
  static void Read(const Json& in, common::Vec3& out, ReadContext& context);
  static Json Write(const common::Vec3& value, WriteContext&);
  static void Copy(common::Vec3& target, const common::Vec3& source, CopyContext&) { target = source; }
};

// Euler angles in degrees, [x, y, z] (applied z, then x, then y, as common::Quat::Euler).
template <>
struct FieldCodec<common::Quat> {
  static void Read(const Json& in, common::Quat& out, ReadContext& context);
  static Json Write(const common::Quat& value, WriteContext&);
  static void Copy(common::Quat& target, const common::Quat& source, CopyContext&) { target = source; }
};

// A list of keys, each [time, value], [time, value, inTangent, outTangent] or
// {"time": .., "value": .., "inTangent": .., "outTangent": ..}.
template <>
struct FieldCodec<common::Curve> {
  static void Read(const Json& in, common::Curve& out, ReadContext& context);
  static Json Write(const common::Curve& value, WriteContext&);
  static void Copy(common::Curve& target, const common::Curve& source, CopyContext&) { target = source; }
};

// A layer by name ("Food") or number; see LayerNames.
template <>
struct FieldCodec<common::LayerType> {
  static void Read(const Json& in, common::LayerType& out, ReadContext& context);
  static Json Write(common::LayerType value, WriteContext& context);
  static void Copy(common::LayerType& target, common::LayerType source, CopyContext&) { target = source; }
};

// FieldList::Layer: an int layer index written as a layer name or number.
struct LayerIndexCodec {
  static void Read(const Json& in, int& out, ReadContext& context);
  static Json Write(int value, WriteContext& context);
  static void Copy(int& target, int source, CopyContext&) { target = source; }
};

// FieldList::LayerMask: a list of layer names (numbers allowed), or a plain number.
struct LayerMaskCodec {
  static void Read(const Json& in, common::LayerMask& out, ReadContext& context);
  static Json Write(common::LayerMask value, WriteContext& context);
  static void Copy(common::LayerMask& target, common::LayerMask source, CopyContext&) { target = source; }
};

// Enums by the names given to TypeRegistry::AddEnum.
bool ReadEnumValue(const Json& in, const EnumType* type, long long& out, ReadContext& context);
Json WriteEnumValue(long long value, const EnumType* type);

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void Read(const Json& in, E& out, ReadContext& context) {
    long long value = 0;
    if (ReadEnumValue(in, context.FindEnum(typeid(E)), value, context)) out = static_cast<E>(value);
  }
  static Json Write(E value, WriteContext& context) {
    return WriteEnumValue(static_cast<long long>(value), context.FindEnum(typeid(E)));
  }
  static void Copy(E& target, E source, CopyContext&) { target = source; }
};

// Arrays; an array read from JSON replaces the whole value.
template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& in, std::vector<T>& out, ReadContext& context) {
    if (!in.is_array()) {
      context.Fail("expected an array, found " + DescribeJson(in));
      return;
    }
    context.DropReferencesHere(true);
    out.clear();
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      auto at = context.At(i);
      if constexpr (std::is_same_v<T, bool>) {
        bool element = false;
        FieldCodec<bool>::Read(in[i], element, context);
        out[i] = element;
      } else {
        FieldCodec<T>::Read(in[i], out[i], context);
      }
    }
  }
  static Json Write(const std::vector<T>& value, WriteContext& context) {
    Json array = Json::array();
    for (std::size_t i = 0; i < value.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        array.push_back(static_cast<bool>(value[i]));
      } else {
        array.push_back(FieldCodec<T>::Write(value[i], context));
      }
    }
    return array;
  }
  static void Copy(std::vector<T>& target, const std::vector<T>& source, CopyContext& context) {
    target.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        target[i] = source[i];
      } else {
        FieldCodec<T>::Copy(target[i], source[i], context);
      }
    }
  }
};

// Nested records: a JSON object with the record's declared fields; fields left out keep
// their values, so an override can change one field of a record.
template <class T>
  requires HasDescribedFields<T>
struct FieldCodec<T> {
  static void Read(const Json& in, T& out, ReadContext& context) {
    if (!in.is_object()) {
      context.Fail("expected an object with the fields of " + context.ClassNameOf(typeid(T), "a record") +
                   ", found " + DescribeJson(in));
      return;
    }
    ReadFieldsFrom(FieldsOf<T>(), &out, in, context, context.ClassNameOf(typeid(T), "the record"));
  }
  static Json Write(const T& value, WriteContext& context) { return WriteFieldsTo(FieldsOf<T>(), &value, context); }
  static void Copy(T& target, const T& source, CopyContext& context) {
    if constexpr (std::is_copy_assignable_v<T>) target = source;
    CopyFields(FieldsOf<T>(), &target, &source, context);
  }
};

// References to a scene object (Handle<SceneObject>) or to a component, or an interface a
// component implements, inside the same template: "Head/Sensors", "Head/Sensors#SnakeTriggers",
// "." or "#Gate" for the root. Resolved once the whole template exists.
template <class T>
struct FieldCodec<core::Handle<T>> {
  static constexpr bool kWantsObject = std::is_same_v<T, core::SceneObject>;

  static void Read(const Json& in, core::Handle<T>& out, ReadContext& context) {
    out.Reset();
    context.DropReferencesHere(false);
    if (in.is_null() || (in.is_string() && in.get_ref<const std::string&>().empty())) return;
    if (!in.is_string()) {
      context.Fail("expected a reference such as \"Head/Sensors#Component\", found " + DescribeJson(in));
      return;
    }
    if (!context.AllowsReferences()) {
      context.Fail("a reference to an object (\"" + in.get<std::string>() + "\") can only be used inside a template");
      return;
    }
    PendingReference reference;
    reference.path = in.get<std::string>();
    reference.wantsObject = kWantsObject;
    reference.targetKind = context.ClassNameOf(typeid(T), kWantsObject ? "object" : "component");
    if constexpr (!kWantsObject) {
      reference.accepts = [](const core::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }
    reference.assign = [&out](core::Tracked* target) { out.Reset(target != nullptr ? dynamic_cast<T*>(target) : nullptr); };
    context.AddReference(std::move(reference));
  }

  static Json Write(const core::Handle<T>& value, WriteContext& context) {
    const std::string path = context.ReferencePathOf(TrackedOf(value.Get()));
    return path.empty() ? Json(nullptr) : Json(path);
  }

  static void Copy(core::Handle<T>& target, const core::Handle<T>& source, CopyContext& context) {
    core::Tracked* original = TrackedOf(source.Get());
    target.Reset(original != nullptr ? dynamic_cast<T*>(context.Remap(original)) : nullptr);
  }

 private:
  static core::Tracked* TrackedOf(T* target) {
    if (target == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<core::Tracked, T>) {
      return static_cast<core::Tracked*>(target);
    } else {
      return dynamic_cast<core::Tracked*>(target);
    }
  }
};

// References to assets by resource path ("Configs/GameConfig", "Templates/Food"), loaded
// through the resource store while reading.
template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
  static void Read(const Json& in, std::shared_ptr<const T>& out, ReadContext& context) {
    out.reset();
    if (in.is_null() || (in.is_string() && in.get_ref<const std::string&>().empty())) return;
    if (!in.is_string()) {
      context.Fail("expected a resource path such as \"Configs/GameConfig\", found " + DescribeJson(in));
      return;
    }
    out = context.LoadAsset<T>(in.get<std::string>());
  }
  static Json Write(const std::shared_ptr<const T>& value, WriteContext& context) {
    const std::string path = value != nullptr ? context.AssetPathOf(value.get()) : std::string();
    return path.empty() ? Json(nullptr) : Json(path);
  }
  static void Copy(std::shared_ptr<const T>& target, const std::shared_ptr<const T>& source, CopyContext&) {
    target = source;
  }
};

// The same references loaded at their first use (LazyAsset).
template <class T>
struct FieldCodec<LazyAsset<T>> {
  static void Read(const Json& in, LazyAsset<T>& out, ReadContext& context) {
    out = LazyAsset<T>();
    if (in.is_null() || (in.is_string() && in.get_ref<const std::string&>().empty())) return;
    if (!in.is_string()) {
      context.Fail("expected a resource path such as \"Levels/Level1\", found " + DescribeJson(in));
      return;
    }
    out = context.LazyAssetAt<T>(in.get<std::string>());
  }
  static Json Write(const LazyAsset<T>& value, WriteContext& context) {
    std::string path = value.Path();
    if (path.empty() && value.Get() != nullptr) path = context.AssetPathOf(value.Get().get());
    return path.empty() ? Json(nullptr) : Json(path);
  }
  static void Copy(LazyAsset<T>& target, const LazyAsset<T>& source, CopyContext&) { target = source; }
};

}  // namespace engine::assets
