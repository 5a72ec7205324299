#include "app/sim/StateHash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/sim/FrameRecord.h"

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
  // At least the bytes AddFrame writes of `record`.
  static std::size_t MostBytesOf(const FrameRecord& record) {
    std::size_t bytes = TextBytes("frame") + kIntBytes + kMaxFloatBytes + kIntBytes;  // frame, time, snakes
    bytes += TextBytes("no camera") + 8 * kMaxFloatBytes;
    if (record.camera && record.camera->live) bytes += record.camera->live->size();
    for (const FrameRecord::Snake& snake : record.snakes) {
      bytes += TextBytes(snake.name) + 4 * kIntBytes + 15 * kMaxFloatBytes;
      bytes += TextBytes(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
      for (const FrameRecord::Bulge& bulge : snake.effects) bytes += TextBytes(bulge.kind) + kMaxFloatBytes;
    }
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
  std::size_t Size() const { return static_cast<std::size_t>(_at - _start); }
  const unsigned char* Start() const { return _start; }

 private:
  unsigned char* _start;
  unsigned char* _at;
};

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
  Writer out = StartBytes(Writer::MostBytesOf(record));
  out.Text("frame");
  out.Int(record.frame);
  out.Float(record.time);
  if (record.camera) {
    const FrameRecord::Camera& camera = *record.camera;
    out.Text(camera.live ? *camera.live : std::string_view("-"));
    for (float v : {camera.position.x, camera.position.y, camera.position.z, camera.rotation.x, camera.rotation.y,
                    camera.rotation.z, camera.rotation.w, camera.fieldOfView})
      out.Float(v);
  } else {
    out.Text("no camera");
  }
  out.Int(static_cast<std::int64_t>(record.snakes.size()));
  for (const FrameRecord::Snake& snake : record.snakes) {
    out.Text(snake.name);
    out.Int(snake.isPlayer ? 1 : 0);
    out.Int(snake.alive ? 1 : 0);
    out.Int(snake.nodeCount);
    for (float v : {snake.length, snake.nodeScaleMultiplier, snake.fallSpeed}) out.Float(v);
    for (const common::Vec3* v : {&snake.headPosition, &snake.direction, &snake.headScale, &snake.headTargetScale})
      for (float c : {v->x, v->y, v->z}) out.Float(c);
    out.Text(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
    out.Int(static_cast<std::int64_t>(snake.effects.size()));
    for (const FrameRecord::Bulge& bulge : snake.effects) {
      out.Text(bulge.kind);
      out.Float(bulge.place.value_or(-1.0f));
    }
  }
  _value = _frameHasher.HashFrame(_value, WrittenBytes(out));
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
