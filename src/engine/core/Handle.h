#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "common/NullReferenceError.h"
#include "engine/core/Tracked.h"
#include "engine/core/TypeName.h"

namespace engine::core {

// A weak reference to a scene object, a component, or an interface that a component
// implements. It reads as absent once its target has been destroyed (at the end of the frame
// in which destruction was asked); dereferencing an absent handle throws NullReferenceError.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: a null handle converts implicitly, like a pointer
  Handle(T* target) { Reset(target); }  // NOLINT: a live pointer converts implicitly

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) {  // NOLINT: upcasts convert implicitly
    _target = other.Get();
    _token = other.Token();
  }

  void Reset(T* target = nullptr) {
    _target = target;
    _token.reset();
    if (target == nullptr) return;
    if constexpr (std::is_base_of_v<Tracked, T>) {
      _token = static_cast<const Tracked*>(target)->LifeToken();
    } else {
      // An interface: the object behind it must be tracked (a component).
      if (const auto* tracked = dynamic_cast<const Tracked*>(target)) {
        _token = tracked->LifeToken();
      } else {
        _target = nullptr;
      }
    }
  }

  // The target, or nullptr once it is gone.
  T* Get() const { return _token.expired() ? nullptr : _target; }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

  const std::weak_ptr<const int>& Token() const { return _token; }

  // Two handles are equal when they point at the same live target or are both absent.
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T& Checked() const {
    T* target = Get();
    if (target == nullptr) {
      throw common::NullReferenceError("The object of type " + TypeName(typeid(T)) +
                                       " has been destroyed or was never set.");
    }
    return *target;
  }

  T* _target = nullptr;
  std::weak_ptr<const int> _token;
};

}  // namespace engine::core
