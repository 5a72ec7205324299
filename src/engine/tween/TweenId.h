#pragma once

#include <cstdint>

namespace engine::tween {

// A tag that groups tweens and sequences so they can be killed together. Either the address of
// an owner (usually the plain object or component that made them) or a number; the default
// id is "none" and matches nothing.
class TweenId {
 public:
  constexpr TweenId() = default;

  static TweenId Of(const void* owner) { return TweenId(Kind::Owner, reinterpret_cast<std::uintptr_t>(owner)); }
  static constexpr TweenId Number(std::int64_t number) {
    return TweenId(Kind::Number, static_cast<std::uintptr_t>(static_cast<std::uint64_t>(number)));
  }

  constexpr bool IsSet() const { return _kind != Kind::None; }
  constexpr bool operator==(const TweenId&) const = default;

 private:
  enum class Kind : std::uint8_t { None, Owner, Number };
  constexpr TweenId(Kind kind, std::uintptr_t value) : _kind(kind), _value(value) {}

  Kind _kind = Kind::None;
  std::uintptr_t _value = 0;
};

}  // namespace engine::tween
