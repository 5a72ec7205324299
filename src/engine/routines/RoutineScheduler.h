#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace engine::core {
class Component;
}

namespace engine::routines {

// Runs the routines and delayed calls of one world. A wait of N seconds started at frame
// time t resumes on the first later frame whose time is at least t + N; a wait of 0 resumes
// on the next frame. Steps that throw are logged and end their routine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(core::Component& owner, Routine routine, double now, std::int64_t frame);
  void Stop(RoutineHandle handle);
  void StopAll(const core::Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  void CallLater(core::Component& owner, std::string_view method, float seconds, double now, std::int64_t frame);
  void CancelCallLater(const core::Component& owner, std::string_view method);

  // Resumes what is due at this frame's time.
  void Tick(double now, std::int64_t frame);
  std::size_t RunningCount() const;
  std::size_t PendingCallCount() const { return _calls.size(); }

 private:
  struct Entry {
    std::uint64_t id = 0;
    const core::Component* owner = nullptr;
    core::Handle<core::Component> ownerHandle;
    Routine routine;
    double resumeAt = 0.0;
    std::int64_t suspendedFrame = 0;
    bool stopped = false;
  };
  struct Call {
    const core::Component* owner = nullptr;
    core::Handle<core::Component> ownerHandle;
    std::string method;
    double dueAt = 0.0;
    std::int64_t madeFrame = 0;
    bool cancelled = false;
  };

  // Runs one step; false when the routine has ended.
  static bool Step(Entry& entry, double now, std::int64_t frame);
  static bool IsDue(double dueAt, std::int64_t madeFrame, double now, std::int64_t frame);

  std::vector<Entry> _entries;
  std::vector<Call> _calls;
  std::uint64_t _nextId = 0;
  bool _ticking = false;
  std::vector<Entry> _startedWhileTicking;
};

}  // namespace engine::routines
