#pragma once

#include <cstdint>
#include <optional>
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
  // A frame's bytes are written in parts (its first word, its number and time, the camera,
  // each snake), so that a part that stays the same from frame to frame is taken at once
  // (FnvFrameHasher) and only the number and time go byte by byte every frame.
  class Writer;

  // Bytes of one part of the frame, kept between frames: written again only when what they
  // describe changed, hashed through blocks that stay put while they change, and taken in one
  // jump once they have held still for kSteadyRunFrames frames.
  struct KeptRun {
    std::vector<unsigned char> bytes;
    std::size_t size = 0;
    bool known = false;  // `bytes` hold what was last written
    FnvFrameHasher blocks;
    int steadyFrames = 0;
    bool jumps = false;  // `jump` holds for `bytes`
    FnvFrameHasher::RunJump jump;

    // Room for `most` bytes at the start of `bytes` (twice that when it has to grow).
    unsigned char* Room(std::size_t most);
    void Written(std::size_t count);
    // The hash `state` carried over the kept bytes; `unchanged`: nothing was written since
    // the last frame's.
    std::uint64_t Hash(std::uint64_t state, bool unchanged);
  };

  // One snake's part of a frame: the snake after the frame's head and camera.
  struct SnakeBytes {
    FrameRecord::Snake written;  // the record `run` holds
    KeptRun run;
  };

  // The frame's head after its number and time: the camera and the snake count.
  struct CameraBytes {
    std::optional<FrameRecord::Camera> written;  // the camera `run` holds
    std::size_t snakeCount = 0;
    KeptRun run;
  };

  // Room for at most `bytes`, then a writer at the start of the buffer.
  Writer StartBytes(std::size_t bytes);
  std::span<const unsigned char> WrittenBytes(const Writer& writer) const;
  void HashCamera(const FrameRecord& record);
  void HashSnake(const FrameRecord::Snake& snake, SnakeBytes& kept);
  void MakeSnakeRoom(const FrameRecord& record);

  std::uint64_t _value = 14695981039346656037ull;
  std::vector<unsigned char> _frameBytes;  // kept between frames: written every frame
  KeptRun _frameWord;  // the text every frame starts with, never changed
  CameraBytes _camera;
  // By place in the frame's list; made ready beyond the frame's snakes (MakeSnakeRoom).
  std::vector<SnakeBytes> _snakes;
};

}  // namespace app::sim
