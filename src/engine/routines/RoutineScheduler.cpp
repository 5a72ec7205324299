/*
 * Keeps suspended routines and delayed calls in lists and runs the due ones from Tick. Start runs
 * a routine's first step at once and stores it only if it suspended. While Tick walks the lists,
 * stops and cancellations only set flags and new routines wait in a side list; Tick erases and
 * merges when its loops are over. Each entry holds the owner twice: a raw pointer to match
 * against, and a handle that tells whether the owner still exists.
 */
#include "engine/routines/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/routines/RoutineFrames.h"

namespace engine::routines {

namespace {
// Frame times are sums of float steps; this absorbs their rounding so that five steps of
// 0.02 s count as the 0.1 s they stand for.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// Room for the routines and delayed calls a level runs at once, so that starting one in a
// frame allocates nothing.
constexpr std::size_t kRoutineRoom = 64;

RoutineScheduler::RoutineScheduler() {
  RoutineFrames::Warm();
  _entries.reserve(kRoutineRoom);
  _startedWhileTicking.reserve(kRoutineRoom);
  _calls.reserve(kRoutineRoom);
}

// The frame test keeps a wait of 0 from resuming in the frame that made it: suspended in frame 10,
// it is due in frame 11 at the earliest.
bool RoutineScheduler::IsDue(double dueAt, std::int64_t madeFrame, double now, std::int64_t frame) {
  return frame > madeFrame && now + kTimeTolerance >= dueAt;
}

// Exceptions stop here, so one failing routine does not keep Tick from reaching the others.
bool RoutineScheduler::Step(Entry& entry, double now, std::int64_t frame) {
  float wait = -1.0f;
  try {
    wait = entry.routine.Resume();
  } catch (const std::exception& e) {
    core::Log::Error(std::string("Routine failed: ") + e.what());
    return false;
  } catch (...) {
    core::Log::Error("Routine failed with an unknown exception");
    return false;
  }
  if (wait < 0.0f) return false;
  // Counted from this frame's time, not from the old due time, so a late resume pushes later waits
  // back.
  entry.resumeAt = now + static_cast<double>(wait);
  entry.suspendedFrame = frame;
  return true;
}

RoutineHandle RoutineScheduler::Start(core::Component& owner, Routine routine, double now, std::int64_t frame) {
  if (!routine.Valid()) return {};
  Entry entry;
  // Ids start at 1, so a default handle, id 0, matches no entry.
  entry.id = ++_nextId;
  entry.owner = &owner;
  entry.ownerHandle = core::Handle<core::Component>(&owner);
  entry.routine = std::move(routine);
  const RoutineHandle handle{entry.id};
  // A routine that finished in its first step is never stored; its handle is valid but IsRunning
  // says false.
  if (!Step(entry, now, frame)) return handle;
  (_ticking ? _startedWhileTicking : _entries).push_back(std::move(entry));
  return handle;
}

// During a tick the entry is only flagged: erasing it would shift the list under Tick's loop and
// could destroy the very coroutine that is calling Stop.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto* list : {&_entries, &_startedWhileTicking})
    for (auto& e : *list)
      if (e.id == handle.id) e.stopped = true;
  if (!_ticking) std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
}

void RoutineScheduler::StopAll(const core::Component& owner) {
  for (auto* list : {&_entries, &_startedWhileTicking})
    for (auto& e : *list)
      if (e.owner == &owner) e.stopped = true;
  for (auto& c : _calls)
    if (c.owner == &owner) c.cancelled = true;
  if (!_ticking) {
    std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
    std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto* list : {&_entries, &_startedWhileTicking})
    for (const auto& e : *list)
      if (e.id == handle.id && !e.stopped) return true;
  return false;
}

// Skips entries that are flagged but not yet erased, so the count is right during a tick as well.
std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (const auto* list : {&_entries, &_startedWhileTicking})
    for (const auto& e : *list)
      if (!e.stopped) ++n;
  return n;
}

void RoutineScheduler::CallLater(core::Component& owner, std::string_view method, float seconds, double now,
                                 std::int64_t frame) {
  Call call;
  call.owner = &owner;
  call.ownerHandle = core::Handle<core::Component>(&owner);
  call.method = std::string(method);
  call.dueAt = now + static_cast<double>(seconds);
  call.madeFrame = frame;
  // Goes straight into the live list even during a tick; its madeFrame keeps it from running
  // before the next frame.
  _calls.push_back(std::move(call));
}

void RoutineScheduler::CancelCallLater(const core::Component& owner, std::string_view method) {
  for (auto& c : _calls)
    if (c.owner == &owner && c.method == method) c.cancelled = true;
  if (!_ticking) std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
}

void RoutineScheduler::Tick(double now, std::int64_t frame) {
  _ticking = true;
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    // This reference must survive the step, which is why routines started meanwhile go to the side
    // list: a push_back here could reallocate _entries.
    Entry& entry = _entries[i];
    // A routine whose owner is gone is dropped without another step.
    if (entry.stopped || !entry.ownerHandle) {
      entry.stopped = true;
      continue;
    }
    if (!IsDue(entry.resumeAt, entry.suspendedFrame, now, frame)) continue;
    if (!Step(entry, now, frame)) entry.stopped = true;
  }
  // Index loop: a delayed call may schedule another one.
  for (std::size_t i = 0; i < _calls.size(); ++i) {
    if (_calls[i].cancelled) continue;
    if (!IsDue(_calls[i].dueAt, _calls[i].madeFrame, now, frame)) continue;
    // Flagged before the call, so it runs once and is erased below even if the method throws.
    _calls[i].cancelled = true;
    core::Component* owner = _calls[i].ownerHandle.Get();
    // Copied because the invoked method may schedule another call and reallocate _calls, which
    // would leave a reference dangling.
    const std::string method = _calls[i].method;
    if (owner == nullptr) continue;
    try {
      if (!owner->InvokeMethod(method)) core::Log::Error("Delayed call: no method \"" + method + "\" on the component");
    } catch (const std::exception& e) {
      core::Log::Error("Delayed call \"" + method + "\" failed: " + e.what());
    }
  }
  _ticking = false;
  std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
  std::erase_if(_calls, [](const Call& c) { return c.cancelled; });
  // Already past their first step, these join the main list and are first looked at in the next
  // tick.
  for (auto& e : _startedWhileTicking)
    if (!e.stopped) _entries.push_back(std::move(e));
  _startedWhileTicking.clear();
}

}  // namespace engine::routines
