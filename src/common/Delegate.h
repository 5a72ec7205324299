#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace common {

template <class Signature>
class Delegate;

// A callable that compares equal to another delegate bound to the same target: the same
// object and member function, or the same token for a free callable. Events unsubscribe
// handlers by naming them, so the comparison is what makes unsubscription work.
template <class... Args>
class Delegate<void(Args...)> {
 public:
  Delegate() = default;

  // Binds a member function: Delegate<void(int)>::Bind<&Listener::OnValue>(&listener).
  template <auto Method, class Object>
  static Delegate Bind(Object* object) {
    Delegate d;
    d._object = object;
    d._tag = &kTag<Method>;
    d._thunk = [](void* target, Args... args) { (static_cast<Object*>(target)->*Method)(std::forward<Args>(args)...); };
    return d;
  }

  // Wraps any callable; it compares equal only to copies of itself.
  template <class F>
  static Delegate FromCallable(F&& callable) {
    Delegate d;
    d._callable = std::function<void(Args...)>(std::forward<F>(callable));
    d._token = NextToken();
    return d;
  }

  void operator()(Args... args) const {
    if (_thunk != nullptr) {
      _thunk(_object, std::forward<Args>(args)...);
    } else if (_callable) {
      _callable(std::forward<Args>(args)...);
    }
  }

  explicit operator bool() const { return _thunk != nullptr || static_cast<bool>(_callable); }
  const void* Target() const { return _object; }

  bool operator==(const Delegate& o) const {
    if (_thunk != nullptr || o._thunk != nullptr) return _object == o._object && _tag == o._tag;
    return _token != 0 && _token == o._token;
  }

 private:
  template <auto Method>
  static inline const char kTag = 0;

  static std::uint64_t NextToken() {
    static std::uint64_t next = 0;
    return ++next;
  }

  void* _object = nullptr;
  const void* _tag = nullptr;
  void (*_thunk)(void*, Args...) = nullptr;
  std::function<void(Args...)> _callable;
  std::uint64_t _token = 0;
};

}  // namespace common
