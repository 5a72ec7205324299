#pragma once

#include <cstddef>

namespace engine::core {

// The blocks of one size class of a pool: those given back, handed out again last first, and
// the rest of the newest chunk, cut off one block at a time in address order. A chunk is not
// written when it comes in (no list threaded through it), so its pages are first touched by
// the block that uses them: room made ahead for a level costs no memory until it is used.
// The order blocks are handed out in is that of a list threaded through each chunk at once.
//
// Plain storage: the owner takes the chunks (and never gives them back while blocks of them
// live), marks blocks for the address sanitizer and locks if it must.
class BlockFreeList {
 public:
  // A block of `blockBytes` (the same for every call), or nullptr when none is left: the
  // owner then adds a chunk.
  void* Take(std::size_t blockBytes) {
    if (_given != nullptr) {
      GivenBlock* block = _given;
      _given = block->next;
      return block;
    }
    if (static_cast<std::size_t>(_freshEnd - _fresh) < blockBytes) return nullptr;
    char* block = _fresh;
    _fresh += blockBytes;
    return block;
  }

  // A block taken before, free for the next Take; its first pointer's width is written.
  void Give(void* block) {
    auto* given = static_cast<GivenBlock*>(block);
    given->next = _given;
    _given = given;
  }

  // A chunk of `bytes` (room for whole blocks; what is left of the one before is dropped),
  // aligned for the blocks, whose blocks Take hands out once the given-back ones are gone.
  void AddChunk(void* chunk, std::size_t bytes) {
    _fresh = static_cast<char*>(chunk);
    _freshEnd = _fresh + bytes;
  }

  // Whether Take would hand out a block without a new chunk.
  bool HasBlock(std::size_t blockBytes) const {
    return _given != nullptr || static_cast<std::size_t>(_freshEnd - _fresh) >= blockBytes;
  }

  // Bytes a given-back block keeps for the list (blocks are at least this big).
  static constexpr std::size_t kLinkBytes = sizeof(void*);

 private:
  struct GivenBlock {
    GivenBlock* next;
  };

  GivenBlock* _given = nullptr;
  char* _fresh = nullptr;
  char* _freshEnd = nullptr;
};

}  // namespace engine::core
