#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/sim/FnvFrameHasher.h"

namespace {

using app::sim::FnvFrameHasher;

std::uint64_t PlainFnv(std::uint64_t state, const std::vector<unsigned char>& bytes) {
  for (unsigned char byte : bytes) {
    state ^= byte;
    state *= 1099511628211ull;
  }
  return state;
}

// Frames whose blocks stay put long enough to be jumped over, change now and then, flip
// between two contents, or move when the frame grows and shrinks: the hash after every frame
// is the one the plain byte-by-byte steps give.
TEST(FnvFrameHasherTest, EveryFrameHashesAsThePlainStepsDo) {
  FnvFrameHasher hasher;
  std::uint64_t fast = 14695981039346656037ull;
  std::uint64_t plain = fast;
  std::uint64_t random = 7;
  const auto next = [&random] {
    random = random * 6364136223846793005ull + 1442695040888963407ull;
    return random >> 33;
  };
  std::vector<unsigned char> frame(200);
  for (unsigned char& byte : frame) byte = static_cast<unsigned char>(next());
  for (int f = 0; f < 600; ++f) {
    frame[3] = static_cast<unsigned char>(f);         // a counter in the first block
    frame[70] = static_cast<unsigned char>(f / 50);   // a block that changes every 50 frames
    frame[110] = static_cast<unsigned char>(f % 2);   // a block flipping every frame
    if (f % 97 == 0) frame[150 + f % 40] ^= 0x5a;     // a rare change further on
    if (f == 300) frame.resize(230, 0xee);            // longer: the tail becomes a block
    if (f == 450) frame.resize(140);                  // shorter again
    fast = hasher.HashFrame(fast, frame);
    plain = PlainFnv(plain, frame);
    ASSERT_EQ(fast, plain) << "frame " << f;
  }
}

// The plain steps on their own, over every length around their rounds of eight bytes.
TEST(FnvFrameHasherTest, StepsMatchTheByteByByteSteps) {
  std::vector<unsigned char> bytes;
  for (std::size_t count = 0; count <= 41; ++count) {
    const std::uint64_t start = 14695981039346656037ull ^ count;
    EXPECT_EQ(FnvFrameHasher::Steps(start, bytes.data(), bytes.size()), PlainFnv(start, bytes)) << count << " bytes";
    bytes.push_back(static_cast<unsigned char>(0x9d * count + 0x31));
  }
}

}  // namespace
