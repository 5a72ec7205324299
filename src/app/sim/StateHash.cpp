#include "app/sim/StateHash.h"

#include <cmath>
#include <cstdio>

#include "app/sim/FrameRecord.h"

namespace app::sim {

namespace {
constexpr std::uint64_t kPrime = 1099511628211ull;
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

void StateHash::AddBytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t value = _value;
  for (std::size_t i = 0; i < size; ++i) {
    value ^= bytes[i];
    value *= kPrime;
  }
  _value = value;
}

void StateHash::AddInt(std::int64_t value) {
  // Byte by byte from the lowest, so the hash does not depend on the machine's byte order.
  auto bits = static_cast<std::uint64_t>(value);
  std::uint64_t hash = _value;
  for (int i = 0; i < 8; ++i) {
    hash ^= bits & 0xffu;
    hash *= kPrime;
    bits >>= 8;
  }
  _value = hash;
}

void StateHash::AddFloat(double value) {
  if (!std::isfinite(value)) {
    AddText(std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"));
    return;
  }
  AddInt(Quantize(value));  // -0 and 0 both round to 0
}

std::int64_t StateHash::Quantize(double value) { return RoundHalfAwayFromZero(value * kResolution); }

void StateHash::AddText(std::string_view text) {
  AddInt(static_cast<std::int64_t>(text.size()));
  AddBytes(text.data(), text.size());
}

void StateHash::AddFrame(const FrameRecord& record) {
  AddText("frame");
  AddInt(record.frame);
  AddFloat(record.time);
  if (record.camera) {
    const FrameRecord::Camera& camera = *record.camera;
    AddText(camera.live ? *camera.live : std::string_view("-"));
    for (float v : {camera.position.x, camera.position.y, camera.position.z, camera.rotation.x, camera.rotation.y,
                    camera.rotation.z, camera.rotation.w, camera.fieldOfView})
      AddFloat(v);
  } else {
    AddText("no camera");
  }
  AddInt(static_cast<std::int64_t>(record.snakes.size()));
  for (const FrameRecord::Snake& snake : record.snakes) {
    AddText(snake.name);
    AddInt(snake.isPlayer ? 1 : 0);
    AddInt(snake.alive ? 1 : 0);
    AddInt(snake.nodeCount);
    for (float v : {snake.length, snake.nodeScaleMultiplier, snake.fallSpeed}) AddFloat(v);
    for (const common::Vec3* v : {&snake.headPosition, &snake.direction, &snake.headScale, &snake.headTargetScale})
      for (float c : {v->x, v->y, v->z}) AddFloat(c);
    AddText(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
    AddInt(static_cast<std::int64_t>(snake.effects.size()));
    for (const FrameRecord::Bulge& bulge : snake.effects) {
      AddText(bulge.kind);
      AddFloat(bulge.place.value_or(-1.0f));
    }
  }
}

void StateHash::AddLevelStart(std::int64_t frame, std::int32_t levelIndex) {
  AddText("level start");
  AddInt(frame);
  AddInt(levelIndex);
}

void StateHash::AddLevelCompletion(std::int64_t frame, std::int32_t levelIndex, bool won) {
  AddText("level completed");
  AddInt(frame);
  AddInt(levelIndex);
  AddInt(won ? 1 : 0);
}

std::string StateHash::Text() const {
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(_value));
  return text;
}

}  // namespace app::sim
