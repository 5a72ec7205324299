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

void StateHash::Grow(std::size_t count) {
  _frameBytes.resize(std::max(2 * _frameBytes.size(), _frameSize + count));
}

void StateHash::PutInt(std::int64_t value) {
  // Byte by byte from the lowest, so the hash does not depend on the machine's byte order.
  const auto bits = static_cast<std::uint64_t>(value);
  unsigned char* at = Room(8);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void StateHash::PutFloat(double value) {
  if (!std::isfinite(value)) {
    PutText(std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"));
    return;
  }
  PutInt(Quantize(value));  // -0 and 0 both round to 0
}

void StateHash::PutText(std::string_view text) {
  PutInt(static_cast<std::int64_t>(text.size()));
  if (!text.empty()) std::memcpy(Room(text.size()), text.data(), text.size());
}

void StateHash::AddText(std::string_view text) {
  _frameSize = 0;
  PutText(text);
  _value = FnvFrameHasher::Steps(_value, _frameBytes.data(), _frameSize);
}

std::int64_t StateHash::Quantize(double value) { return RoundHalfAwayFromZero(value * kResolution); }

void StateHash::AddFrame(const FrameRecord& record) {
  _frameSize = 0;
  PutText("frame");
  PutInt(record.frame);
  PutFloat(record.time);
  if (record.camera) {
    const FrameRecord::Camera& camera = *record.camera;
    PutText(camera.live ? *camera.live : std::string_view("-"));
    for (float v : {camera.position.x, camera.position.y, camera.position.z, camera.rotation.x, camera.rotation.y,
                    camera.rotation.z, camera.rotation.w, camera.fieldOfView})
      PutFloat(v);
  } else {
    PutText("no camera");
  }
  PutInt(static_cast<std::int64_t>(record.snakes.size()));
  for (const FrameRecord::Snake& snake : record.snakes) {
    PutText(snake.name);
    PutInt(snake.isPlayer ? 1 : 0);
    PutInt(snake.alive ? 1 : 0);
    PutInt(snake.nodeCount);
    for (float v : {snake.length, snake.nodeScaleMultiplier, snake.fallSpeed}) PutFloat(v);
    for (const common::Vec3* v : {&snake.headPosition, &snake.direction, &snake.headScale, &snake.headTargetScale})
      for (float c : {v->x, v->y, v->z}) PutFloat(c);
    PutText(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
    PutInt(static_cast<std::int64_t>(snake.effects.size()));
    for (const FrameRecord::Bulge& bulge : snake.effects) {
      PutText(bulge.kind);
      PutFloat(bulge.place.value_or(-1.0f));
    }
  }
  _value = _frameHasher.HashFrame(_value, {_frameBytes.data(), _frameSize});
}

void StateHash::AddLevelStart(std::int64_t frame, std::int32_t levelIndex) {
  _frameSize = 0;
  PutText("level start");
  PutInt(frame);
  PutInt(levelIndex);
  _value = FnvFrameHasher::Steps(_value, _frameBytes.data(), _frameSize);
}

void StateHash::AddLevelCompletion(std::int64_t frame, std::int32_t levelIndex, bool won) {
  _frameSize = 0;
  PutText("level completed");
  PutInt(frame);
  PutInt(levelIndex);
  PutInt(won ? 1 : 0);
  _value = FnvFrameHasher::Steps(_value, _frameBytes.data(), _frameSize);
}

std::string StateHash::Text() const {
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(_value));
  return text;
}

}  // namespace app::sim
