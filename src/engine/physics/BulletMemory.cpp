#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/BlockFreeList.h"
#include "engine/core/MemoryPoisoning.h"

namespace engine::physics {

namespace {

// Blocks are kept in classes of 16 bytes up to this size; larger ones (big arrays, which
// Bullet grows rarely) go straight to the heap and back.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 1024;
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
constexpr std::uint32_t kUnpooled = ~0u;

// In front of every block: its class and how far the block starts before the pointer handed
// out (alignments above 16 move it).
struct Header {
  std::uint32_t sizeClass;
  std::uint32_t offset;
};
constexpr std::size_t kHeaderRoom = 16;
static_assert(sizeof(Header) <= kHeaderRoom);

// An empty class takes a chunk of blocks from the heap at once (at least 8, about 16 KB), so
// a world that keeps adding colliders reaches the heap once per chunk, not once per object.
constexpr std::size_t kChunkBytes = 16384;
constexpr std::size_t kLeastChunkBlocks = 8;

struct Pools {
  std::mutex lock;
  std::array<core::BlockFreeList, kClassCount> free{};
  std::uint64_t heapAllocations = 0;
  std::uint64_t requests = 0;
};

Pools& ThePools() {
  // Never destroyed: Bullet objects of static lifetime may still free memory at exit.
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t BlockBytes(std::size_t sizeClass) { return (sizeClass + 1) * kGranule + kHeaderRoom; }

// Gives an empty class a new chunk; chunks are never given back, as freed blocks never were.
// Its blocks are cut off as they are asked for, so its pages are touched only as they fill.
bool AddChunk(Pools& pools, std::size_t sizeClass) {
  const std::size_t blockBytes = BlockBytes(sizeClass);
  const std::size_t bytes = std::max(kLeastChunkBlocks, kChunkBytes / blockBytes) * blockBytes;
  void* chunk = std::aligned_alloc(kHeaderRoom, bytes);
  if (chunk == nullptr) return false;
  ++pools.heapAllocations;
  core::PoisonMemory(chunk, bytes);
  pools.free[sizeClass].AddChunk(chunk, bytes);
  return true;
}

void* Allocate(std::size_t size, int alignment) {
  Pools& pools = ThePools();
  const std::size_t align = alignment > static_cast<int>(kHeaderRoom) ? static_cast<std::size_t>(alignment) : kHeaderRoom;
  const std::size_t room = align;  // header room in front, keeping the block aligned
  const std::size_t wanted = size == 0 ? 1 : size;
  const bool pooled = align == kHeaderRoom && wanted <= kLargestPooled;
  const std::size_t sizeClass = (wanted + kGranule - 1) / kGranule - 1;
  std::lock_guard<std::mutex> guard(pools.lock);
  ++pools.requests;
  char* base = nullptr;
  if (pooled) {
    core::BlockFreeList& blocks = pools.free[sizeClass];
    if (!blocks.HasBlock(BlockBytes(sizeClass)) && !AddChunk(pools, sizeClass)) return nullptr;
    base = static_cast<char*>(blocks.Take(BlockBytes(sizeClass)));
    core::UnpoisonMemory(base, BlockBytes(sizeClass));
  } else {
    const std::size_t bytes = wanted + room;
    base = static_cast<char*>(std::aligned_alloc(align, (bytes + align - 1) / align * align));
    if (base == nullptr) return nullptr;
    ++pools.heapAllocations;
  }
  char* user = base + room;
  const Header header{pooled ? static_cast<std::uint32_t>(sizeClass) : kUnpooled, static_cast<std::uint32_t>(room)};
  std::memcpy(user - sizeof(Header), &header, sizeof header);
  return user;
}

void Free(void* memory) {
  if (memory == nullptr) return;
  Header header;
  std::memcpy(&header, static_cast<char*>(memory) - sizeof(Header), sizeof header);
  char* base = static_cast<char*>(memory) - header.offset;
  if (header.sizeClass == kUnpooled) {
    std::free(base);
    return;
  }
  Pools& pools = ThePools();
  std::lock_guard<std::mutex> guard(pools.lock);
  pools.free[header.sizeClass].Give(base);
  // A use after free inside Bullet still shows under the address sanitizer.
  core::PoisonMemory(base + core::BlockFreeList::kLinkBytes, BlockBytes(header.sizeClass) - core::BlockFreeList::kLinkBytes);
}

}  // namespace

void BulletMemory::Install() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(&Allocate, &Free);
    return true;
  }();
  (void)installed;
}

std::uint64_t BulletMemory::HeapAllocations() {
  Pools& pools = ThePools();
  std::lock_guard<std::mutex> guard(pools.lock);
  return pools.heapAllocations;
}

std::uint64_t BulletMemory::Requests() {
  Pools& pools = ThePools();
  std::lock_guard<std::mutex> guard(pools.lock);
  return pools.requests;
}

// Bullet's own statics are made before main; ours goes in as early, so that nothing of
// Bullet's is ever allocated by its default allocator and freed by ours.
[[maybe_unused]] const bool kInstalledAtStart = (BulletMemory::Install(), true);

}  // namespace engine::physics
