#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::tween {

// A reference to a slot of a SlotPool.
struct SlotRef {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation
};

// Fixed-address storage with generation-checked references: a released slot bumps its
// generation, so a stale reference reads as absent instead of reaching a reused slot.
// Slots are reused, so after warm-up acquiring and releasing allocate nothing.
template <class T>
class SlotPool {
 public:
  using Ref = SlotRef;

  Ref Acquire() {
    std::uint32_t index;
    if (!_free.empty()) {
      index = _free.back();
      _free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(_slots.size());
      _slots.push_back(std::make_unique<Slot>());
      _free.reserve(_slots.size());
    }
    Slot& slot = *_slots[index];
    slot.used = true;
    return {index, slot.generation};
  }

  // Makes slots until there are `count`, each prepared by `prepare(T&)`, handed out in the
  // order fresh ones would be (lowest index first), so that acquiring them later allocates
  // nothing and references come out as they would have.
  template <class F>
  void Reserve(std::size_t count, F&& prepare) {
    if (_slots.size() >= count) return;
    _slots.reserve(count);
    _free.reserve(count);
    const auto first = static_cast<std::uint32_t>(_slots.size());
    for (std::size_t i = _slots.size(); i < count; ++i) {
      _slots.push_back(std::make_unique<Slot>());
      prepare(_slots.back()->item);
    }
    // Acquire takes from the back: the new slots go in front of the waiting ones, which
    // would have been reused before any new slot was made, highest index first.
    std::vector<std::uint32_t> waiting;
    waiting.swap(_free);
    _free.reserve(count);
    for (auto index = static_cast<std::uint32_t>(count); index-- > first;) _free.push_back(index);
    _free.insert(_free.end(), waiting.begin(), waiting.end());
  }

  T* Find(Ref ref) const {
    if (ref.index >= _slots.size()) return nullptr;
    Slot& slot = *_slots[ref.index];
    return slot.used && slot.generation == ref.generation ? &slot.item : nullptr;
  }

  // Resets the item (dropping whatever its callbacks captured) and frees the slot.
  void Release(std::uint32_t index) {
    Slot& slot = *_slots[index];
    if (!slot.used) return;
    slot.item.Reset();
    slot.used = false;
    if (++slot.generation == 0) slot.generation = 1;
    _free.push_back(index);
  }

  template <class F>
  void ForEachUsed(F&& fn) {
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
      if (_slots[i]->used) fn(_slots[i]->item, Ref{i, _slots[i]->generation});
  }

  std::size_t UsedCount() const { return _slots.size() - _free.size(); }

 private:
  struct Slot {
    T item;
    std::uint32_t generation = 1;
    bool used = false;
  };
  std::vector<std::unique_ptr<Slot>> _slots;
  std::vector<std::uint32_t> _free;
};

}  // namespace engine::tween
