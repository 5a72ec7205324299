#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "app/sim/FrameRecord.h"
#include "app/sim/StateHash.h"

namespace {

using app::sim::FrameRecord;
using app::sim::StateHash;

// The frame's bytes one by one, as the trace lists the fields: texts with their length first,
// whole numbers as eight bytes from the lowest, floats rounded to 1e-4 (or named when not
// finite).
struct PlainHash {
  std::uint64_t value = 14695981039346656037ull;

  void Byte(unsigned char byte) {
    value ^= byte;
    value *= 1099511628211ull;
  }
  void Int(std::int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i)));
  }
  void Text(std::string_view text) {
    Int(static_cast<std::int64_t>(text.size()));
    for (char c : text) Byte(static_cast<unsigned char>(c));
  }
  void Float(double v) {
    if (std::isnan(v)) return Text("nan");
    if (std::isinf(v)) return Text(v > 0 ? "inf" : "-inf");
    Int(std::llround(v * 1e4));
  }
  void Vec(const common::Vec3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Frame(const FrameRecord& record) {
    Text("frame");
    Int(record.frame);
    Float(record.time);
    if (record.camera) {
      Text(record.camera->live ? *record.camera->live : "-");
      Vec(record.camera->position);
      for (float c : {record.camera->rotation.x, record.camera->rotation.y, record.camera->rotation.z,
                      record.camera->rotation.w, record.camera->fieldOfView})
        Float(c);
    } else {
      Text("no camera");
    }
    Int(static_cast<std::int64_t>(record.snakes.size()));
    for (const FrameRecord::Snake& snake : record.snakes) {
      Text(snake.name);
      Int(snake.isPlayer ? 1 : 0);
      Int(snake.alive ? 1 : 0);
      Int(snake.nodeCount);
      Float(snake.length);
      Float(snake.nodeScaleMultiplier);
      Float(snake.fallSpeed);
      Vec(snake.headPosition);
      Vec(snake.direction);
      Vec(snake.headScale);
      Vec(snake.headTargetScale);
      Text(snake.lastDeathTrigger ? *snake.lastDeathTrigger : "-");
      Int(static_cast<std::int64_t>(snake.effects.size()));
      for (const FrameRecord::Bulge& bulge : snake.effects) {
        Text(bulge.kind);
        Float(bulge.place.value_or(-1.0f));
      }
    }
  }
};

// Revisions as the runner's tracker gives them: the same revision for the same fields (in
// their bits), a new one for anything else.
class Revisions {
 public:
  void Assign(FrameRecord& record) {
    for (FrameRecord::Snake& snake : record.snakes)
      snake.revision = _byFields.try_emplace(Fields(snake), _byFields.size() + 1).first->second;
  }

 private:
  static std::string Fields(const FrameRecord::Snake& snake) {
    std::string fields = snake.name;
    const auto add = [&fields](const auto& value) {
      fields.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    fields += '\0';
    add(snake.isPlayer);
    add(snake.alive);
    add(snake.nodeCount);
    add(snake.length);
    add(snake.nodeScaleMultiplier);
    add(snake.fallSpeed);
    add(snake.headPosition);
    add(snake.direction);
    add(snake.headScale);
    add(snake.headTargetScale);
    add(snake.lastDeathTrigger.has_value());
    if (snake.lastDeathTrigger) fields += *snake.lastDeathTrigger;
    for (const FrameRecord::Bulge& bulge : snake.effects) {
      fields += '\0';
      fields += bulge.kind;
      add(bulge.place.has_value());
      add(bulge.place.value_or(0.0f));
    }
    return fields;
  }

  std::map<std::string, std::uint64_t> _byFields;
};

FrameRecord::Snake MakeSnake(std::string name, float z) {
  FrameRecord::Snake snake;
  snake.name = std::move(name);
  snake.nodeCount = 10;
  snake.length = 4.5f;
  snake.headPosition = {0.0f, 0.5f, z};
  snake.direction = {0.0f, 0.0f, 1.0f};
  snake.headScale = common::Vec3::One();
  snake.headTargetScale = common::Vec3::One();
  return snake;
}

// A run of frames in which snakes and the camera hold still long enough for their bytes to be
// jumped over, then change one field at a time, grow and lose bulges, die, get renamed, come and go (the
// others moving up a place), and hold values that only round alike (-0 and 0) or are not
// finite: after every frame the hash is the one the plain byte-by-byte steps give, also when
// the records carry revisions (a record whose revision was seen before is not compared).
TEST(StateHashTest, EveryFrameHashesAsItsPlainBytesDo) {
  StateHash hash;
  StateHash revisedHash;
  Revisions revisions;
  PlainHash plain;
  FrameRecord record;
  record.camera.emplace(FrameRecord::Camera{});
  record.camera->live = "Game/FollowCamera";
  record.camera->rotation = common::Quat::Identity();
  record.camera->fieldOfView = 60.0f;
  record.snakes = {MakeSnake("Level/PlayerSnake", 0.0f), MakeSnake("Level/Enemy1/Snake", 40.0f),
                   MakeSnake("Level/Enemy2/Snake", 80.0f)};
  record.snakes[0].isPlayer = true;
  for (std::size_t i = 1; i < record.snakes.size(); ++i) record.snakes[i].isPlayer = false;

  for (int f = 1; f <= 900; ++f) {
    record.frame = f;
    record.time = f / 60.0;
    FrameRecord::Snake& player = record.snakes[0];
    if (f % 3 == 0) player.headPosition.z += 0.01f;  // moves now and then
    // The camera follows the player at first and last, and holds still in between long
    // enough to be jumped over, but for a turn of its lens and a change of its live camera.
    if (record.camera && (f < 100 || f > 600)) record.camera->position.z = player.headPosition.z - 11.0f;
    if (f == 350) record.camera->fieldOfView = 50.0f;
    if (f == 360) record.camera->live = "Game/GameRoot/Level/PlayerSnake/FinishCamera";
    if (f == 370) record.camera->rotation.x = -0.0f;  // the same bytes, other bits
    if (f == 150) record.snakes[1].headPosition.x = 1.0f;  // a steady snake moves once
    if (f == 200) record.snakes[1].headPosition.x = -0.0f;
    if (f == 201) record.snakes[1].headPosition.x = 0.0f;  // other bits, same bytes
    if (f == 300) player.effects.push_back({"Food", 0.0f});
    if (f > 300 && f < 340) player.effects.back().place = *player.effects.back().place + 0.03f;
    if (f == 320) player.effects.push_back({"Swallow", 0.5f});
    if (f == 330) player.effects.push_back({"Other", std::nullopt});
    if (f == 345) player.effects.clear();
    if (f == 400) record.snakes[2].lastDeathTrigger = "Width";
    if (f == 401) record.snakes[2].alive = false;
    if (f == 420) record.snakes[2].lastDeathTrigger = "Length";
    if (f == 450) record.snakes[1].name = "Level/Enemy1/Renamed";
    if (f == 500) record.snakes.push_back(MakeSnake("Level/Spawned/Snake", 120.0f));
    if (f == 520) record.snakes[3].fallSpeed = std::numeric_limits<float>::quiet_NaN();
    if (f == 530) record.snakes[3].length = std::numeric_limits<float>::infinity();
    if (f == 650) record.snakes.erase(record.snakes.begin() + 1);  // the others move up
    if (f == 700) record.camera->live.reset();
    if (f == 720) record.camera.reset();
    if (f == 760) {
      record.camera.emplace(FrameRecord::Camera{});
      record.camera->live = "Game/FollowCamera";
    }
    if (f == 800) record.snakes.clear();
    if (f == 850) record.snakes.push_back(MakeSnake("Level/PlayerSnake", 3.0f));

    hash.AddFrame(record);
    plain.Frame(record);
    ASSERT_EQ(hash.Value(), plain.value) << "frame " << f;
    FrameRecord revised = record;
    revisions.Assign(revised);
    revisedHash.AddFrame(revised);
    ASSERT_EQ(revisedHash.Value(), plain.value) << "frame " << f << ", with revisions";
  }
}

// The hash must stay what earlier runs printed: floats go in rounded as std::llround rounds.
TEST(StateHashTest, FloatsAreQuantizedExactlyAsLlroundRoundsThem) {
  const double halfStep = 0.5e-4;
  const double cases[] = {0.0,
                          -0.0,
                          halfStep,
                          -halfStep,
                          3 * halfStep,
                          -3 * halfStep,
                          0.49999999999999994e-4,
                          std::nextafter(halfStep, 0.0),
                          std::nextafter(halfStep, 1.0),
                          123.45675,
                          -99.80072021484375,
                          257.8001708984375,
                          4503599627370495.5e-4,
                          4503599627370497.0e-4,
                          9.0e14,
                          -9.0e14,
                          1.0e18,
                          static_cast<double>(std::numeric_limits<float>::max()),
                          static_cast<double>(std::numeric_limits<float>::denorm_min())};
  for (double value : cases) EXPECT_EQ(StateHash::Quantize(value), std::llround(value * 1e4)) << value;

  // And a sweep over many magnitudes, the halves between whole steps included.
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    const double scale = std::ldexp(1.0, static_cast<int>(state % 60) - 20);
    const double value = (unit - 0.5) * scale;
    const double half = (std::round(value * 1e4) + 0.5) / 1e4;
    for (double v : {value, half, -half})
      ASSERT_EQ(StateHash::Quantize(v), std::llround(v * 1e4)) << v;
  }
}

}  // namespace
