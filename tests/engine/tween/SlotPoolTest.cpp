#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/SlotPool.h"

namespace {

using engine::tween::SlotPool;
using engine::tween::SlotRef;

struct Item {
  int value = 0;
  bool prepared = false;
  void Reset() { value = 0; }
};

// Acquires `count` slots, releases every other one, acquires `count` again: the indices and
// generations handed out.
std::vector<SlotRef> Play(SlotPool<Item>& pool, int count) {
  std::vector<SlotRef> out;
  std::vector<SlotRef> held;
  for (int i = 0; i < count; ++i) held.push_back(pool.Acquire());
  for (int i = 0; i < count; i += 2) pool.Release(held[static_cast<std::size_t>(i)].index);
  out = held;
  for (int i = 0; i < count; ++i) out.push_back(pool.Acquire());
  return out;
}

// Slots made ahead are handed out as fresh ones would be, so references (indices and
// generations) come out the same; a reserve made after some slots were used and given back
// keeps those first in line, as they would have been reused before any new slot was made.
TEST(SlotPoolTest, SlotsMadeAheadComeOutAsFreshOnesWould) {
  for (const int before : {0, 3}) {
    SCOPED_TRACE(before);
    SlotPool<Item> plain;
    SlotPool<Item> reserved;
    std::vector<SlotRef> earlyPlain;
    std::vector<SlotRef> earlyReserved;
    if (before > 0) {
      earlyPlain = Play(plain, before);
      earlyReserved = Play(reserved, before);
    }
    reserved.Reserve(32, [](Item& item) { item.prepared = true; });
    const std::vector<SlotRef> a = Play(plain, 10);
    const std::vector<SlotRef> b = Play(reserved, 10);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].index, b[i].index) << i;
      EXPECT_EQ(a[i].generation, b[i].generation) << i;
    }
    EXPECT_EQ(plain.UsedCount(), reserved.UsedCount());
    EXPECT_TRUE(reserved.Find(b.back())->prepared);
  }
}

}  // namespace
