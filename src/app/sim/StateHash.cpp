#include "app/sim/StateHash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/sim/FrameRecord.h"
#include "common/BitwiseEqual.h"

namespace app::sim {

namespace {
constexpr double kResolution = 1e4;  // floats count to 1e-4

// std::llround, without the library call for the values a frame holds: below 2^52 the cast
// truncates exactly and the part it cut off is exact too, so halves round away from zero as
// llround rounds them.
std::int64_t RoundHalfAwayFromZero(double value) {
  constexpr double kExactBelow = 4503599627370496.0;  // 2^52
  if (!(std::fabs(value) < kExactBelow)) return std::llround(value);
  const auto whole = static_cast<std::int64_t>(value);
  const double rest = value - static_cast<double>(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}
}  // namespace

// Writes a frame's bytes into room made beforehand (a float takes at most kMaxFloatBytes).
class StateHash::Writer {
 public:
  static constexpr std::size_t kIntBytes = 8;
  static constexpr std::size_t kMaxFloatBytes = kIntBytes + 4;  // "-inf" as a text
  static constexpr std::size_t TextBytes(std::string_view text) { return kIntBytes + text.size(); }
  // At least the bytes of a frame's number and time.
  static constexpr std::size_t kNumberAndTimeBytes = kIntBytes + kMaxFloatBytes;
  // At least the bytes of the frame's camera part: the camera and the snake count.
  static std::size_t MostCameraBytesOf(const FrameRecord& record) {
    std::size_t bytes = TextBytes("no camera") + 8 * kMaxFloatBytes + kIntBytes;
    if (record.camera && record.camera->live) bytes += record.camera->live->size();
    return bytes;
  }
  // At least the bytes of one snake.
  static std::size_t MostBytesOf(const FrameRecord::Snake& snake) {
    std::size_t bytes = TextBytes(snake.name) + 4 * kIntBytes + 15 * kMaxFloatBytes;
    bytes += TextBytes(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
    for (const FrameRecord::Bulge& bulge : snake.effects) bytes += TextBytes(bulge.kind) + kMaxFloatBytes;
    return bytes;
  }

  explicit Writer(unsigned char* at) : _start(at), _at(at) {}

  void Int(std::int64_t value) {
    // Byte by byte from the lowest, so the hash does not depend on the machine's byte order.
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < kIntBytes; ++i) _at[i] = static_cast<unsigned char>(bits >> (8 * i));
    _at += kIntBytes;
  }
  void Float(double value) {
    if (!std::isfinite(value)) {
      Text(std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"));
      return;
    }
    Int(Quantize(value));  // -0 and 0 both round to 0
  }
  void Text(std::string_view text) {
    Int(static_cast<std::int64_t>(text.size()));
    if (!text.empty()) std::memcpy(_at, text.data(), text.size());
    _at += text.size();
  }
  void Camera(const FrameRecord& record) {
    if (record.camera) {
      const FrameRecord::Camera& camera = *record.camera;
      Text(camera.live ? *camera.live : std::string_view("-"));
      for (float v : {camera.position.x, camera.position.y, camera.position.z, camera.rotation.x, camera.rotation.y,
                      camera.rotation.z, camera.rotation.w, camera.fieldOfView})
        Float(v);
    } else {
      Text("no camera");
    }
    Int(static_cast<std::int64_t>(record.snakes.size()));
  }
  void Snake(const FrameRecord::Snake& snake) {
    Text(snake.name);
    Int(snake.isPlayer ? 1 : 0);
    Int(snake.alive ? 1 : 0);
    Int(snake.nodeCount);
    for (float v : {snake.length, snake.nodeScaleMultiplier, snake.fallSpeed}) Float(v);
    for (const common::Vec3* v : {&snake.headPosition, &snake.direction, &snake.headScale, &snake.headTargetScale})
      for (float c : {v->x, v->y, v->z}) Float(c);
    Text(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
    Int(static_cast<std::int64_t>(snake.effects.size()));
    for (const FrameRecord::Bulge& bulge : snake.effects) {
      Text(bulge.kind);
      Float(bulge.place.value_or(-1.0f));
    }
  }
  std::size_t Size() const { return static_cast<std::size_t>(_at - _start); }
  const unsigned char* Start() const { return _start; }

 private:
  unsigned char* _start;
  unsigned char* _at;
};

namespace {

// A part of the frame must hold still this many frames before its bytes learn their jump: a
// jump costs 256 passes over them, about what a hundred frames of plain steps cost.
constexpr int kSteadyRunFrames = 128;

bool SameText(const std::optional<const char*>& a, const std::optional<const char*>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::string_view(*a) == std::string_view(*b);
}

// Whether `snake` writes the bytes `before` wrote: the same fields, floats with the same bits
// (bits that differ may still round alike; such a record is written again, to the same bytes).
bool SameBytes(const FrameRecord::Snake& snake, const FrameRecord::Snake& before) {
  if (snake.name != before.name || snake.isPlayer != before.isPlayer || snake.alive != before.alive ||
      snake.nodeCount != before.nodeCount || !common::BitwiseEqual(snake.length, before.length) ||
      !common::BitwiseEqual(snake.nodeScaleMultiplier, before.nodeScaleMultiplier) ||
      !common::BitwiseEqual(snake.fallSpeed, before.fallSpeed) ||
      !common::BitwiseEqual(snake.headPosition, before.headPosition) ||
      !common::BitwiseEqual(snake.direction, before.direction) ||
      !common::BitwiseEqual(snake.headScale, before.headScale) ||
      !common::BitwiseEqual(snake.headTargetScale, before.headTargetScale) ||
      !SameText(snake.lastDeathTrigger, before.lastDeathTrigger) || snake.effects.size() != before.effects.size())
    return false;
  for (std::size_t i = 0; i < snake.effects.size(); ++i) {
    const FrameRecord::Bulge& bulge = snake.effects[i];
    const FrameRecord::Bulge& old = before.effects[i];
    if (std::string_view(bulge.kind) != std::string_view(old.kind) || bulge.place.has_value() != old.place.has_value() ||
        (bulge.place && !common::BitwiseEqual(*bulge.place, *old.place)))
      return false;
  }
  return true;
}

bool SameCamera(const std::optional<FrameRecord::Camera>& camera, const std::optional<FrameRecord::Camera>& before) {
  if (camera.has_value() != before.has_value()) return false;
  if (!camera) return true;
  return camera->live == before->live && common::BitwiseEqual(camera->position, before->position) &&
         common::BitwiseEqual(camera->rotation, before->rotation) &&
         common::BitwiseEqual(camera->fieldOfView, before->fieldOfView);
}

// The kept copy of a record has room for a 128-character path and 32 bulges, or twice what a
// longer record needs, so that copying later records into it does not allocate.
void KeepRoomFor(const FrameRecord::Snake& snake, FrameRecord::Snake& copy) {
  constexpr std::size_t kPathChars = 128;
  constexpr std::size_t kBulges = 32;
  if (copy.name.capacity() < std::max(kPathChars, snake.name.size()))
    copy.name.reserve(std::max(kPathChars, 2 * snake.name.size()));
  if (copy.effects.capacity() < std::max(kBulges, snake.effects.size()))
    copy.effects.reserve(std::max(kBulges, 2 * snake.effects.size()));
}

}  // namespace

StateHash::Writer StateHash::StartBytes(std::size_t bytes) {
  // Twice what is asked, from the first frame on: a frame grows by a snake's bulge or a new
  // snake's record mid-level, and the buffer should not grow with it.
  if (_frameBytes.size() < bytes) _frameBytes.resize(std::max(2 * bytes, 2 * _frameBytes.size()));
  return Writer(_frameBytes.data());
}

std::span<const unsigned char> StateHash::WrittenBytes(const Writer& writer) const {
  return {writer.Start(), writer.Size()};
}

void StateHash::AddText(std::string_view text) {
  Writer out = StartBytes(Writer::TextBytes(text));
  out.Text(text);
  const auto bytes = WrittenBytes(out);
  _value = FnvFrameHasher::Steps(_value, bytes.data(), bytes.size());
}

std::int64_t StateHash::Quantize(double value) { return RoundHalfAwayFromZero(value * kResolution); }

void StateHash::AddFrame(const FrameRecord& record) {
  if (!_frameWord.known) {
    Writer word(_frameWord.Room(Writer::TextBytes("frame")));
    word.Text("frame");
    _frameWord.Written(word.Size());
    _value = _frameWord.Hash(_value, false);
  } else {
    _value = _frameWord.Hash(_value, true);
  }
  Writer out = StartBytes(Writer::kNumberAndTimeBytes);
  out.Int(record.frame);
  out.Float(record.time);
  const auto numberAndTime = WrittenBytes(out);
  _value = FnvFrameHasher::Steps(_value, numberAndTime.data(), numberAndTime.size());
  HashCamera(record);

  if (_snakes.size() < record.snakes.size()) MakeSnakeRoom(record);
  for (std::size_t i = 0; i < record.snakes.size(); ++i) HashSnake(record.snakes[i], _snakes[i]);
}

void StateHash::HashCamera(const FrameRecord& record) {
  CameraBytes& kept = _camera;
  const bool unchanged =
      kept.run.known && kept.snakeCount == record.snakes.size() && SameCamera(record.camera, kept.written);
  if (!unchanged) {
    // A camera part with a long path, or none, in the first frame still leaves room for others.
    constexpr std::size_t kFewestBytes = 256;
    Writer out(kept.run.Room(std::max(kFewestBytes, Writer::MostCameraBytesOf(record))));
    out.Camera(record);
    kept.run.Written(out.Size());
    if (!record.camera) {
      kept.written.reset();
    } else {
      if (!kept.written) kept.written.emplace(FrameRecord::Camera{});
      // Assigned field by field: the kept path keeps its room.
      kept.written->position = record.camera->position;
      kept.written->rotation = record.camera->rotation;
      kept.written->fieldOfView = record.camera->fieldOfView;
      if (!record.camera->live) {
        kept.written->live.reset();
      } else {
        if (!kept.written->live) kept.written->live.emplace().reserve(std::max<std::size_t>(128, 2 * record.camera->live->size()));
        *kept.written->live = *record.camera->live;
      }
    }
    kept.snakeCount = record.snakes.size();
  }
  _value = kept.run.Hash(_value, unchanged);
}

void StateHash::MakeSnakeRoom(const FrameRecord& record) {
  // Room for twice the snakes, each with room for twice the longest record, from the first
  // frame on: a snake that appears mid-level (a spawned enemy), a record that moves up a place
  // or grows by a bulge takes nothing from the heap.
  constexpr std::size_t kFewestSnakes = 16;
  constexpr std::size_t kFewestBytes = 256;
  std::size_t most = kFewestBytes;
  for (const FrameRecord::Snake& snake : record.snakes) most = std::max(most, Writer::MostBytesOf(snake));
  const std::size_t made = _snakes.size();
  _snakes.resize(std::max(kFewestSnakes, 2 * record.snakes.size()));
  for (std::size_t i = made; i < _snakes.size(); ++i) {
    SnakeBytes& kept = _snakes[i];
    kept.run.bytes.resize(2 * most);
    kept.run.blocks.Reserve(2 * most);
    KeepRoomFor(FrameRecord::Snake{}, kept.written);
  }
}

void StateHash::HashSnake(const FrameRecord::Snake& snake, SnakeBytes& kept) {
  const bool sameRevision = snake.revision != 0 && snake.revision == kept.written.revision;
  const bool unchanged = kept.run.known && (sameRevision || SameBytes(snake, kept.written));
  if (unchanged) {
    kept.written.revision = snake.revision;  // the same fields under either revision
  } else {
    Writer out(kept.run.Room(Writer::MostBytesOf(snake)));
    out.Snake(snake);
    kept.run.Written(out.Size());
    KeepRoomFor(snake, kept.written);
    kept.written = snake;
  }
  _value = kept.run.Hash(_value, unchanged);
}

unsigned char* StateHash::KeptRun::Room(std::size_t most) {
  if (bytes.size() < most) {
    bytes.resize(std::max(2 * most, 2 * bytes.size()));
    blocks.Reserve(bytes.size());
  }
  return bytes.data();
}

void StateHash::KeptRun::Written(std::size_t count) {
  size = count;
  known = true;
  steadyFrames = 0;
  jumps = false;
}

std::uint64_t StateHash::KeptRun::Hash(std::uint64_t state, bool unchanged) {
  if (unchanged) {
    if (!jumps && ++steadyFrames >= kSteadyRunFrames) {
      jump.Learn(bytes.data(), size);
      jumps = true;
    }
    if (jumps) return jump.Apply(state);
  }
  return blocks.HashFrame(state, {bytes.data(), size});
}

void StateHash::AddLevelStart(std::int64_t frame, std::int32_t levelIndex) {
  Writer out = StartBytes(Writer::TextBytes("level start") + 2 * Writer::kIntBytes);
  out.Text("level start");
  out.Int(frame);
  out.Int(levelIndex);
  const auto bytes = WrittenBytes(out);
  _value = FnvFrameHasher::Steps(_value, bytes.data(), bytes.size());
}

void StateHash::AddLevelCompletion(std::int64_t frame, std::int32_t levelIndex, bool won) {
  Writer out = StartBytes(Writer::TextBytes("level completed") + 3 * Writer::kIntBytes);
  out.Text("level completed");
  out.Int(frame);
  out.Int(levelIndex);
  out.Int(won ? 1 : 0);
  const auto bytes = WrittenBytes(out);
  _value = FnvFrameHasher::Steps(_value, bytes.data(), bytes.size());
}

std::string StateHash::Text() const {
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(_value));
  return text;
}

}  // namespace app::sim
