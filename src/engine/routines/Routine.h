#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routines/RoutineFrames.h"

namespace engine::routines {

// A routine: a coroutine that runs across frames. Inside it,
//   co_await WaitSeconds{0.5f};   resumes on the first frame after half a second has passed;
//   co_await NextFrame{};         resumes on the next frame.
// Routines are started by a component (Component::StartRoutine), which runs the first step
// at once, and end with that component.
class Routine {
 public:
  struct promise_type {
    float pendingWait = 0.0f;
    std::exception_ptr error;

    // Frames come from pools kept by size, so starting a routine in a frame allocates nothing.
    static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Free(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  bool Done() const { return !_handle || _handle.done(); }
  // Runs the next step; returns the wait in seconds it asked for (negative once finished).
  // An exception escaping the step is rethrown here, after the routine has finished.
  float Resume();

 private:
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }

  std::coroutine_handle<promise_type> _handle;
};

struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept { h.promise().pendingWait = seconds; }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept { h.promise().pendingWait = 0.0f; }
  void await_resume() const noexcept {}
};

// Identifies a started routine; a default handle names none.
struct RoutineHandle {
  std::uint64_t id = 0;
  bool operator==(const RoutineHandle&) const = default;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine::routines
