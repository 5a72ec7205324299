#pragma once

#include <cstdint>

// Counts calls of the global operator new in this program and the heap blocks Bullet's
// allocator took, so that benchmarks can report heap allocations per frame.
namespace bench {

std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope {
 public:
  AllocationScope() : _start(AllocationCount()) {}
  std::uint64_t Count() const { return AllocationCount() - _start; }

 private:
  std::uint64_t _start;
};

}  // namespace bench
