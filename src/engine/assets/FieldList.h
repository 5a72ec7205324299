#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/LayerType.h"
#include "engine/assets/FieldInfo.h"

namespace engine::assets {

// How values of type T are read from JSON, written back and copied; specialised in
// FieldCodec.h for every supported kind.
template <class T>
struct FieldCodec;

struct LayerMaskCodec;
struct LayerIndexCodec;

// The declaration of the editor-set fields of class Owner, filled by Owner::DescribeFields.
template <class Owner>
class FieldList {
 public:
  // A field of any supported kind; the member may belong to a base class of Owner.
  template <class C, class M>
    requires std::is_base_of_v<C, Owner>
  FieldList& Field(std::string name, M C::*member) {
    return FieldWith<FieldCodec<M>>(std::move(name), member);
  }

  // A 32-bit layer mask written as a list of layer names (["Ground", "Obstacles"]).
  template <class C>
    requires std::is_base_of_v<C, Owner>
  FieldList& LayerMask(std::string name, common::LayerMask C::*member) {
    return FieldWith<LayerMaskCodec>(std::move(name), member);
  }

  // A layer index written as a layer name ("Food") or number.
  template <class C>
    requires std::is_base_of_v<C, Owner>
  FieldList& Layer(std::string name, int C::*member) {
    return FieldWith<LayerIndexCodec>(std::move(name), member);
  }

  // A field read, written and copied by an explicit codec.
  template <class Codec, class C, class M>
    requires std::is_base_of_v<C, Owner>
  FieldList& FieldWith(std::string name, M C::*member) {
    CheckUnique(name);
    FieldInfo info;
    info.name = std::move(name);
    info.read = [member](void* owner, const nlohmann::json& value, ReadContext& context) {
      Codec::Read(value, static_cast<Owner*>(owner)->*member, context);
    };
    info.write = [member](const void* owner, WriteContext& context) {
      return Codec::Write(static_cast<const Owner*>(owner)->*member, context);
    };
    info.copy = [member](void* target, const void* source, CopyContext& context) {
      Codec::Copy(static_cast<Owner*>(target)->*member, static_cast<const Owner*>(source)->*member, context);
    };
    _fields.push_back(std::move(info));
    return *this;
  }

  // The range of the field declared last (see FieldRange).
  FieldList& Range(FieldRange range) {
    Last().range = range;
    return *this;
  }
  // The field declared last must be given a value (not null or "").
  FieldList& Required() {
    Last().required = true;
    return *this;
  }
  // A check of the whole owner after its fields are read, for values that depend on each
  // other; `check(owner, context)` records its problems with context.Fail.
  template <class Check>
  FieldList& CheckAll(Check check) {
    Last().check = [check](const void* owner, ReadContext& context) { check(*static_cast<const Owner*>(owner), context); };
    return *this;
  }

  // The fields that Base declares in its own DescribeFields, for a class deriving from it.
  template <class Base>
    requires std::is_base_of_v<Base, Owner>
  FieldList& Inherit() {
    FieldList<Base> base;
    Base::DescribeFields(base);
    for (FieldInfo& field : base.Take()) {
      CheckUnique(field.name);
      FieldInfo info;
      info.name = field.name;
      info.read = [read = field.read](void* owner, const nlohmann::json& value, ReadContext& context) {
        read(ToBase<Base>(owner), value, context);
      };
      info.write = [write = field.write](const void* owner, WriteContext& context) {
        return write(static_cast<const Base*>(static_cast<const Owner*>(owner)), context);
      };
      info.copy = [copy = field.copy](void* target, const void* source, CopyContext& context) {
        copy(ToBase<Base>(target), static_cast<const Base*>(static_cast<const Owner*>(source)), context);
      };
      info.range = field.range;
      info.required = field.required;
      if (field.check) {
        info.check = [check = field.check](const void* owner, ReadContext& context) {
          check(static_cast<const Base*>(static_cast<const Owner*>(owner)), context);
        };
      }
      _fields.push_back(std::move(info));
    }
    return *this;
  }

  std::vector<FieldInfo> Take() { return std::move(_fields); }

 private:
  template <class Base>
  static void* ToBase(void* owner) {
    return static_cast<Base*>(static_cast<Owner*>(owner));
  }

  FieldInfo& Last() {
    if (_fields.empty()) throw std::logic_error("A range or check must follow the field it belongs to");
    return _fields.back();
  }

  void CheckUnique(const std::string& name) const {
    for (const auto& field : _fields)
      if (field.name == name) throw std::logic_error("The field \"" + name + "\" is declared twice");
  }

  std::vector<FieldInfo> _fields;
};

// Classes with editor-set fields declare them in a public static DescribeFields.
template <class T>
concept HasDescribedFields = requires(FieldList<T>& list) { T::DescribeFields(list); };

// The field list of T, made on first use (an empty list for a class without fields).
template <class T>
const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    FieldList<T> list;
    if constexpr (HasDescribedFields<T>) T::DescribeFields(list);
    return list.Take();
  }();
  return fields;
}

}  // namespace engine::assets
