#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine::core {

// For pools that keep freed blocks for reuse: a block waiting in a pool is marked unusable, so
// that the address sanitizer still reports a use after free inside it. Nothing without it.
inline void PoisonMemory(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(address, size);
#else
  (void)address;
  (void)size;
#endif
}

// Marks a block usable again as it leaves its pool.
inline void UnpoisonMemory(const void* address, std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(address, size);
#else
  (void)address;
  (void)size;
#endif
}

}  // namespace engine::core
