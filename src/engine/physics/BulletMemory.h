#pragma once

#include <cstdint>

namespace engine::physics {

// Every allocation Bullet makes (its objects, shapes, tree nodes and arrays all go through
// btAlignedAlloc) is served from pools of freed blocks kept by size: an object or a tree node
// made after another went takes its memory, so re-inserting a broadphase leaf or replacing a
// collider reaches the system heap only while the pools grow. The blocks that had to come
// from the heap are counted, for the benchmarks' allocations per frame.
//
// Installed once, before the first physics world makes anything of Bullet's: memory Bullet
// took through its default allocator must not come back through ours.
class BulletMemory {
 public:
  static void Install();
  // Blocks taken from the system heap since the program started.
  static std::uint64_t HeapAllocations();
  // Allocations Bullet asked for, served from a pool or not.
  static std::uint64_t Requests();
};

}  // namespace engine::physics
