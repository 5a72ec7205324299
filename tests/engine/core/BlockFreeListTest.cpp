/*
 * Feeds chunks of raw memory to a BlockFreeList and checks which addresses Take returns. Blocks
 * given back are handed out before fresh ones from the chunk, and an empty list answers with null.
 * The chunks belong to the tests, so returned pointers can be compared with known addresses and
 * the bytes inspected.
 */
#include "engine/core/BlockFreeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

using engine::core::BlockFreeList;

constexpr std::size_t kBlock = 32;
// Not zero, so that even a written zero would show.
constexpr unsigned char kUntouched = 0xAB;

struct ChunkFixture : ::testing::Test {
  // Room for exactly four blocks; kBlock is a multiple of 16, so each of them keeps the chunk's
  // alignment.
  alignas(16) std::array<unsigned char, 4 * kBlock> chunk{};
  BlockFreeList list;

  void SetUp() override { chunk.fill(kUntouched); }
  unsigned char* BlockAt(std::size_t index) { return chunk.data() + index * kBlock; }
};

TEST_F(ChunkFixture, HandsOutAChunkInAddressOrderWithoutWritingIt) {
  EXPECT_FALSE(list.HasBlock(kBlock));
  EXPECT_EQ(list.Take(kBlock), nullptr);
  list.AddChunk(chunk.data(), chunk.size());
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(list.HasBlock(kBlock));
    EXPECT_EQ(list.Take(kBlock), BlockAt(i));
    // The blocks not handed out yet are as they were: nothing runs ahead through the chunk.
    EXPECT_TRUE(std::all_of(BlockAt(i), chunk.data() + chunk.size(), [](unsigned char b) { return b == kUntouched; }));
  }
  EXPECT_FALSE(list.HasBlock(kBlock));
  EXPECT_EQ(list.Take(kBlock), nullptr);
}

TEST_F(ChunkFixture, GivenBackBlocksComeFirstLastGivenFirstThenTheChunkGoesOn) {
  list.AddChunk(chunk.data(), chunk.size());
  void* first = list.Take(kBlock);
  void* second = list.Take(kBlock);
  list.Give(first);
  list.Give(second);
  // Last in, first out: second was given back after first.
  EXPECT_EQ(list.Take(kBlock), second);
  EXPECT_EQ(list.Take(kBlock), first);
  EXPECT_EQ(list.Take(kBlock), BlockAt(2));
  // Given back while block 3 is still fresh, and yet it comes out before it.
  list.Give(first);
  EXPECT_EQ(list.Take(kBlock), first);
  EXPECT_EQ(list.Take(kBlock), BlockAt(3));
  EXPECT_EQ(list.Take(kBlock), nullptr);

  // A new chunk once everything is out; a block of the old one given back still comes first.
  alignas(16) std::array<unsigned char, 2 * kBlock> next{};
  list.AddChunk(next.data(), next.size());
  list.Give(second);
  EXPECT_EQ(list.Take(kBlock), second);
  EXPECT_EQ(list.Take(kBlock), next.data());
  EXPECT_EQ(list.Take(kBlock), next.data() + kBlock);
  EXPECT_FALSE(list.HasBlock(kBlock));
}

TEST_F(ChunkFixture, ARestShorterThanABlockIsNoBlock) {
  // 48 bytes: one block of 32, and 16 left over that must not be handed out.
  list.AddChunk(chunk.data(), kBlock + kBlock / 2);
  EXPECT_EQ(list.Take(kBlock), BlockAt(0));
  EXPECT_FALSE(list.HasBlock(kBlock));
  EXPECT_EQ(list.Take(kBlock), nullptr);
}

}  // namespace
