#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#include "engine/physics/BulletMemory.h"

namespace {
std::uint64_t g_allocations = 0;
}

namespace bench {
// Bullet allocates through its own hook, not operator new: the blocks its pools had to take
// from the heap count too.
std::uint64_t AllocationCount() { return g_allocations + engine::physics::BulletMemory::HeapAllocations(); }
}  // namespace bench

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
