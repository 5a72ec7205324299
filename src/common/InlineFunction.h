#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace common {

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

// A move-only callable kept inside the object itself: making, moving and calling it never
// touch the heap, whatever the callable captures, as long as it fits in `Capacity` bytes
// (checked when it is made). For callbacks that are made and handed on during a level's frames,
// where std::function would allocate for any capture that is not a trivially copyable 16 bytes.
// A moved-from InlineFunction is empty.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}  // NOLINT: empty, like a null std::function

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  InlineFunction(F&& callable) {  // NOLINT: converts from any fitting callable, like std::function
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= Capacity, "the callable's captures do not fit: raise the capacity");
    static_assert(alignof(Stored) <= alignof(std::max_align_t), "the callable is over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<Stored>, "the callable must move without throwing");
    ::new (static_cast<void*>(_storage)) Stored(std::forward<F>(callable));
    _ops = &kOps<Stored>;
  }

  InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  // Calls the callable; an empty one does nothing (and may only be empty when R is void).
  R operator()(Args... args) const {
    if constexpr (std::is_void_v<R>) {
      if (_ops != nullptr) _ops->invoke(_storage, std::forward<Args>(args)...);
    } else {
      return _ops->invoke(_storage, std::forward<Args>(args)...);
    }
  }

  explicit operator bool() const { return _ops != nullptr; }

  // Destroys the callable and what it captured.
  void Reset() {
    if (_ops == nullptr) return;
    _ops->destroy(_storage);
    _ops = nullptr;
  }

 private:
  struct Ops {
    R (*invoke)(void* storage, Args&&... args);
    void (*moveTo)(void* to, void* from);  // move-constructs at `to`, destroys `from`
    void (*destroy)(void* storage);
  };

  template <class F>
  static constexpr Ops kOps{
      [](void* storage, Args&&... args) -> R { return (*static_cast<F*>(storage))(std::forward<Args>(args)...); },
      [](void* to, void* from) {
        ::new (to) F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
      },
      [](void* storage) { static_cast<F*>(storage)->~F(); }};

  void TakeFrom(InlineFunction& other) {
    if (other._ops == nullptr) return;
    other._ops->moveTo(_storage, other._storage);
    _ops = std::exchange(other._ops, nullptr);
  }

  // Mutable as in std::function: a const call may change what the callable holds.
  alignas(std::max_align_t) mutable unsigned char _storage[Capacity];
  const Ops* _ops = nullptr;
};

}  // namespace common
