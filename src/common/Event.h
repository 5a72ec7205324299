#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/Delegate.h"

namespace common {

// A multicast notification. Subscribing appends a handler, unsubscribing removes one matching
// subscription, raising calls the handlers in subscription order. A raise works on the list as
// it was when the raise began: a handler subscribed or unsubscribed during a raise changes the
// next raise, not this one. Raising allocates nothing.
template <class... Args>
class Event {
 public:
  using Handler = Delegate<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Subscribe(Handler handler) {
    // While raising, new subscriptions wait so the running raise's entries stay in place.
    if (_raiseDepth == 0) {
      _entries.push_back({std::move(handler), 0});
    } else {
      _pending.push_back({std::move(handler), 0});
      _untidy = true;
    }
  }

  template <auto Method, class Object>
  void Subscribe(Object* object) {
    Subscribe(Handler::template Bind<Method>(object));
  }

  // Removes the first live subscription equal to `handler`; returns whether one was found.
  bool Unsubscribe(const Handler& handler) {
    for (auto* list : {&_entries, &_pending}) {
      for (auto& entry : *list) {
        if (entry.removedAt == 0 && entry.handler == handler) {
          entry.removedAt = _raiseSerial + 1;
          _untidy = true;
          if (_raiseDepth == 0) Compact();
          return true;
        }
      }
    }
    return false;
  }

  template <auto Method, class Object>
  bool Unsubscribe(Object* object) {
    return Unsubscribe(Handler::template Bind<Method>(object));
  }

  void Raise(Args... args) {
    const std::uint64_t serial = ++_raiseSerial;
    const std::size_t count = _entries.size();
    RaiseScope scope(*this);
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& entry = _entries[i];
      // Entries removed after this raise began are still part of its snapshot.
      if (entry.removedAt == 0 || entry.removedAt > serial) entry.handler(args...);
    }
  }

  // Room for `count` subscriptions, so that making them allocates nothing.
  void Reserve(std::size_t count) { _entries.reserve(count); }

  std::size_t SubscriberCount() const {
    const auto live = [](const Entry& e) { return e.removedAt == 0; };
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), live) +
                                    std::count_if(_pending.begin(), _pending.end(), live));
  }

  void Clear() {
    for (auto* list : {&_entries, &_pending})
      for (auto& e : *list)
        if (e.removedAt == 0) e.removedAt = _raiseSerial + 1;
    _untidy = true;
    if (_raiseDepth == 0) Compact();
  }

 private:
  struct Entry {
    Handler handler;
    std::uint64_t removedAt;  // 0 while subscribed; else the first raise serial that skips it
  };

  struct RaiseScope {
    explicit RaiseScope(Event& e) : event(e) { ++event._raiseDepth; }
    ~RaiseScope() {
      if (--event._raiseDepth == 0) event.Compact();
    }
    Event& event;
  };

  // Only an event that lost or waits for subscriptions has anything to tidy: most raises
  // leave the list as they found it.
  void Compact() {
    if (!_untidy) return;
    std::erase_if(_entries, [](const Entry& e) { return e.removedAt != 0; });
    for (auto& e : _pending)
      if (e.removedAt == 0) _entries.push_back(std::move(e));
    _pending.clear();
    _untidy = false;
  }

  std::vector<Entry> _entries;
  std::vector<Entry> _pending;
  std::uint64_t _raiseSerial = 0;
  int _raiseDepth = 0;
  // Some entry is marked removed or some subscription waits in `_pending`.
  bool _untidy = false;
};

}  // namespace common
