#include "engine/routines/RoutineFrames.h"

#include <array>
#include <new>

#include "engine/core/BlockFreeList.h"
#include "engine/core/MemoryPoisoning.h"

namespace engine::routines {

namespace {

// Frames are kept in classes of 64 bytes up to this size (the game's routines take a few
// hundred); larger ones go to the heap and back.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
// Frames of one class alive at once before the class takes another chunk.
constexpr std::size_t kChunkBlocks = 16;

struct Pools {
  std::array<core::BlockFreeList, kClassCount> free{};
  bool warm = false;
};

Pools& ThePools() {
  // Never destroyed: routines of worlds with static lifetime may still end at exit.
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size == 0 ? 0 : size - 1) / kGranule; }
std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// Chunks are never given back, as no frame of them ever is to the heap. A chunk's frames are
// cut off as they are asked for: the room made ahead touches no page until a routine uses it.
void AddChunk(Pools& pools, std::size_t sizeClass) {
  const std::size_t bytes = BlockBytes(sizeClass) * kChunkBlocks;
  void* chunk = ::operator new(bytes);
  core::PoisonMemory(chunk, bytes);
  pools.free[sizeClass].AddChunk(chunk, bytes);
}

}  // namespace

void RoutineFrames::Warm() {
  Pools& pools = ThePools();
  if (pools.warm) return;
  pools.warm = true;
  // One allocation for every class's first chunk: each allocation of its own would touch a
  // page for its bookkeeping.
  std::size_t bytes = 0;
  for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass)
    if (!pools.free[sizeClass].HasBlock(BlockBytes(sizeClass))) bytes += BlockBytes(sizeClass) * kChunkBlocks;
  if (bytes == 0) return;
  auto* chunks = static_cast<char*>(::operator new(bytes));
  core::PoisonMemory(chunks, bytes);
  for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
    if (pools.free[sizeClass].HasBlock(BlockBytes(sizeClass))) continue;
    pools.free[sizeClass].AddChunk(chunks, BlockBytes(sizeClass) * kChunkBlocks);
    chunks += BlockBytes(sizeClass) * kChunkBlocks;
  }
}

void* RoutineFrames::Allocate(std::size_t size) {
  if (size > kLargestPooled) return ::operator new(size);
  Pools& pools = ThePools();
  const std::size_t sizeClass = ClassOf(size);
  core::BlockFreeList& frames = pools.free[sizeClass];
  if (!frames.HasBlock(BlockBytes(sizeClass))) AddChunk(pools, sizeClass);
  void* frame = frames.Take(BlockBytes(sizeClass));
  core::UnpoisonMemory(frame, BlockBytes(sizeClass));
  return frame;
}

void RoutineFrames::Free(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  if (size > kLargestPooled) {
    ::operator delete(memory);
    return;
  }
  Pools& pools = ThePools();
  const std::size_t sizeClass = ClassOf(size);
  pools.free[sizeClass].Give(memory);
  // A use of an ended routine's frame still shows under the address sanitizer.
  core::PoisonMemory(static_cast<char*>(memory) + core::BlockFreeList::kLinkBytes,
                     BlockBytes(sizeClass) - core::BlockFreeList::kLinkBytes);
}

}  // namespace engine::routines
