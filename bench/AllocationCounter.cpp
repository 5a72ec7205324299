#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/physics/BulletMemory.h"

namespace {

std::uint64_t g_allocations = 0;
// Static initialisation runs on the program's main thread, the one the benchmarks play on:
// helper threads (the settings' file writer) are not the frame's and are not counted.
const std::thread::id g_gameThread = std::this_thread::get_id();

bool g_tracing = false;
bool g_inTrace = false;

// Writes the call stack of an allocation to standard error without allocating itself.
void TraceAllocation(std::size_t size) {
  g_inTrace = true;
  void* frames[32];
  const int depth = backtrace(frames, 32);
  char line[48];
  const int length = std::snprintf(line, sizeof line, "ALLOC %zu\n", size);
  if (length > 0) (void)!write(2, line, static_cast<std::size_t>(length));
  backtrace_symbols_fd(frames, depth, 2);
  g_inTrace = false;
}

}  // namespace

namespace bench {
// Bullet allocates through its own hook, not operator new: the blocks its pools had to take
// from the heap count too.
std::uint64_t AllocationCount() { return g_allocations + engine::physics::BulletMemory::HeapAllocations(); }

void TraceAllocations(bool on) { g_tracing = on && std::getenv("COIL_ALLOCATION_BACKTRACES") != nullptr; }

void TraceMark(const char* label, long value) {
  if (!g_tracing) return;
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%s %ld\n", label, value);
  if (length > 0) (void)!write(2, line, static_cast<std::size_t>(length));
}
}  // namespace bench

void* operator new(std::size_t size) {
  if (std::this_thread::get_id() == g_gameThread) {
    ++g_allocations;
    if (g_tracing && !g_inTrace) TraceAllocation(size);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
