// libFuzzer harness: a scripted input timeline as the fuzzer writes it, parsed and, when it
// parses, played into a world for a few seconds of frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

namespace {
constexpr int kFramesPlayed = 240;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::core::LogCapture* log = new engine::core::LogCapture(true);
  log->Clear();
  std::string error;
  const auto timeline = engine::input::ScriptedInputSource::Parse(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz-input.json", error);
  if (timeline == nullptr) return 0;
  engine::core::World world;
  world.Clock().UseFixedStep(1.0f / 60.0f);
  world.System<engine::input::InputSystem>().SetSource(timeline);
  for (int frame = 0; frame < kFramesPlayed; ++frame) world.Step();
  return 0;
}
