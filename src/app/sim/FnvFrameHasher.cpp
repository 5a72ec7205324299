#include "app/sim/FnvFrameHasher.h"

#include <cstring>

namespace app::sim {

std::uint64_t FnvFrameHasher::Steps(std::uint64_t state, const unsigned char* bytes, std::size_t count) {
  // Eight steps a round: the chain of multiplies is the same, without a loop test per byte.
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    state = (state ^ bytes[i]) * kPrime;
    state = (state ^ bytes[i + 1]) * kPrime;
    state = (state ^ bytes[i + 2]) * kPrime;
    state = (state ^ bytes[i + 3]) * kPrime;
    state = (state ^ bytes[i + 4]) * kPrime;
    state = (state ^ bytes[i + 5]) * kPrime;
    state = (state ^ bytes[i + 6]) * kPrime;
    state = (state ^ bytes[i + 7]) * kPrime;
  }
  for (; i < count; ++i) state = (state ^ bytes[i]) * kPrime;
  return state;
}

void FnvFrameHasher::RunJump::Learn(const unsigned char* bytes, std::size_t count) {
  _factor = 1;
  for (std::size_t i = 0; i < count; ++i) _factor *= kPrime;
  // 256 independent chains, eight at a time over each byte: their multiplies overlap, unlike
  // a frame's, and each byte is read once for eight of them.
  constexpr std::size_t kLanes = 8;
  for (std::size_t low = 0; low < 256; low += kLanes) {
    std::array<std::uint64_t, kLanes> lanes;
    for (std::size_t l = 0; l < kLanes; ++l) lanes[l] = low + l;
    for (std::size_t i = 0; i < count; ++i)
      for (std::uint64_t& lane : lanes) lane = (lane ^ bytes[i]) * kPrime;
    for (std::size_t l = 0; l < kLanes; ++l) _ends[low + l] = lanes[l];
  }
}

std::uint64_t FnvFrameHasher::HashFrame(std::uint64_t state, std::span<const unsigned char> bytes) {
  const std::size_t whole = bytes.size() / kBlockBytes;
  if (_blocks.size() < whole) {
    // Room for twice the frame from the first one on, as for the frame's bytes (StateHash).
    if (_blocks.capacity() < whole) _blocks.reserve(2 * whole);
    _blocks.resize(whole);
  }
  for (std::size_t b = 0; b < whole; ++b) {
    const unsigned char* data = bytes.data() + b * kBlockBytes;
    Block& block = _blocks[b];
    if (std::memcmp(data, block.bytes.data(), kBlockBytes) == 0 && block.steadyFrames >= 0) {
      if (!block.jumps && ++block.steadyFrames >= kSteadyFrames) {
        block.jump.Learn(block.bytes.data(), kBlockBytes);
        block.jumps = true;
      }
      if (block.jumps) {
        state = block.jump.Apply(state);
        continue;
      }
    } else {
      std::memcpy(block.bytes.data(), data, kBlockBytes);
      block.steadyFrames = 0;
      block.jumps = false;
    }
    state = Steps(state, data, kBlockBytes);
  }
  return Steps(state, bytes.data() + whole * kBlockBytes, bytes.size() - whole * kBlockBytes);
}

}  // namespace app::sim
