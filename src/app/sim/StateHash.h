#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/FnvFrameHasher.h"
#include "app/sim/FrameRecord.h"

namespace app::sim {

// A 64-bit hash (FNV-1a) of a run: every frame's record, as the trace writes it, and every
// level event. Floats go in rounded to 1e-4, so an honest difference in the last bits between
// build types does not change it; the same input, content and steps give the same hash.
class StateHash {
 public:
  void AddFrame(const FrameRecord& record);
  void AddLevelStart(std::int64_t frame, std::int32_t levelIndex);
  void AddLevelCompletion(std::int64_t frame, std::int32_t levelIndex, bool won);
  // Any text or bytes, its length first so that consecutive pieces stay apart.
  void AddText(std::string_view text);

  // The whole number a finite float goes in as: value * 1e4 rounded half away from zero,
  // exactly as std::llround rounds it.
  static std::int64_t Quantize(double value);

  std::uint64_t Value() const { return _value; }
  // Sixteen hex digits, as the summary prints it.
  std::string Text() const;

 private:
  // A frame's bytes are written out first and then hashed in one go, so that the parts that
  // stay the same from frame to frame are taken at once (FnvFrameHasher).
  class Writer;

  // One snake's part of a frame: the snake after the frame's head and camera. Its bytes are
  // written again only when its record changed, and a record that stays the same for
  // FnvFrameHasher::kSteadyFrames frames is then taken in one jump.
  struct SnakeBytes {
    FrameRecord::Snake written;  // the record `bytes` hold
    bool known = false;
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    FnvFrameHasher blocks;  // while it changes: the blocks of it that stay put
    int steadyFrames = 0;
    bool jumps = false;  // `jump` holds for `bytes`
    FnvFrameHasher::RunJump jump;
  };

  // Room for at most `bytes`, then a writer at the start of the buffer.
  Writer StartBytes(std::size_t bytes);
  std::span<const unsigned char> WrittenBytes(const Writer& writer) const;
  void HashSnake(const FrameRecord::Snake& snake, SnakeBytes& kept);
  void MakeSnakeRoom(const FrameRecord& record);

  std::uint64_t _value = 14695981039346656037ull;
  std::vector<unsigned char> _frameBytes;  // kept between frames: written every frame
  FnvFrameHasher _frameHasher;
  // By place in the frame's list; made ready beyond the frame's snakes (MakeSnakeRoom).
  std::vector<SnakeBytes> _snakes;
};

}  // namespace app::sim
