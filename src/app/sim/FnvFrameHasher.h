#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace app::sim {

// FNV-1a (64 bit) over the bytes of one frame after another, giving exactly the value the
// byte-by-byte steps give, in less time when most of a frame's bytes are what they were.
//
// Each step is h = (h ^ byte) * prime; the xor touches only h's low byte, so over a fixed run
// of n bytes h becomes prime^n * (h - low) + end(low), where end(low) is the run hashed from
// the state `low` alone: 256 values worked out once (RunJump). A frame is cut into blocks of
// kBlockBytes at fixed offsets; a block whose bytes stayed the same for kSteadyFrames frames
// learns its jump and is from then on taken in one multiply and one lookup instead of a
// chain of kBlockBytes multiplies (the chain, one multiply after another, is what costs).
class FnvFrameHasher {
 public:
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  static constexpr std::size_t kBlockBytes = 32;
  static constexpr int kSteadyFrames = 32;

  // The steps over one fixed run of bytes taken at once.
  class RunJump {
   public:
    // 256 chains over `count` bytes: learn only runs that will be jumped over many times.
    void Learn(const unsigned char* bytes, std::size_t count);
    std::uint64_t Apply(std::uint64_t state) const {
      const std::uint64_t low = state & 0xffu;
      return _factor * (state - low) + _ends[low];
    }

   private:
    std::uint64_t _factor = 1;
    std::array<std::uint64_t, 256> _ends{};
  };

  // Room for the blocks of frames up to `bytes` long, so the first such frame grows nothing.
  void Reserve(std::size_t bytes) { _blocks.reserve(bytes / kBlockBytes); }

  // The hash `state` carried over `bytes`, the next frame's.
  std::uint64_t HashFrame(std::uint64_t state, std::span<const unsigned char> bytes);

  // The plain steps.
  static std::uint64_t Steps(std::uint64_t state, const unsigned char* bytes, std::size_t count);

 private:
  struct Block {
    std::array<unsigned char, kBlockBytes> bytes{};
    int steadyFrames = -1;  // frames in a row with these bytes; -1 before the first
    bool jumps = false;     // `jump` holds for `bytes`
    RunJump jump;
  };

  std::vector<Block> _blocks;  // by offset in the frame; grown once to the longest frame
};

}  // namespace app::sim
