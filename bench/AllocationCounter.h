#pragma once

#include <cstdint>

// Counts calls of the global operator new on the program's main thread and the heap blocks
// Bullet's allocator took, so that benchmarks can report heap allocations per frame.
namespace bench {

std::uint64_t AllocationCount();

// While on, and when the environment variable COIL_ALLOCATION_BACKTRACES is set, every
// counted allocation writes "ALLOC <bytes>" and its call stack to standard error (addresses
// as offsets into the program: bench/allocation_sites.py names and groups them).
void TraceAllocations(bool on);
// While tracing, writes "<label> <value>" to standard error (a frame number between stacks).
void TraceMark(const char* label, long value);

// Allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : _start(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - _start; }

 private:
  std::uint64_t _start;
};

}  // namespace bench
