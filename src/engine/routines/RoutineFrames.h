#pragma once

#include <cstddef>

namespace engine::routines {

// Where the coroutine frames of routines live. A routine's frame is made when the routine is
// called and freed when it ends; a level starts many small ones (a gate's growth, a swallowed
// enemy's rewards), so freed frames are kept by size and handed out again instead of going
// back to the heap. The pools are filled once, when the first routine scheduler is made (a
// world, at scene load), with room for the frames a level keeps alive at once; a class that
// runs out takes another chunk from the heap (operator new, so the benchmarks count it).
// Main thread only, like the routines themselves.
class RoutineFrames {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* frame, std::size_t size) noexcept;
  // Fills every pool with its first chunk; later calls do nothing.
  static void Warm();
};

}  // namespace engine::routines
