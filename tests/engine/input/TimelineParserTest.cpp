/*
 * Checks how JSON timelines become scripted input sources, and that key names agree with the enum
 * registered for templates. Parse and LoadFile return a source, or null with a message in the
 * error string, so the good cases assert on the pointer and print that message, while the bad ones
 * compare it. No world is stepped here: the tests read the events and the last frame straight from
 * the source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

using Kind = engine::input::ScriptedInputEvent::Kind;
using engine::input::Key;
using engine::input::ScriptedInputSource;

TEST(TimelineParserTest, ReadsEveryKindOfEventInFrameOrder) {
  // The text has a comment line inside the JSON and lists frame 9 ahead of frame 5, so it also
  // covers that comments are accepted and that events get sorted.
  const char* text = R"({
    // a short run: press, steer, release, switch camera, restart
    "screen": { "width": 1080, "height": 1920 },
    "events": [
      { "frame": 1, "press": [300, 960] },
      { "frame": 2, "drag": { "to": [500, 960], "frames": 2 } },
      { "frame": 9, "click": "UI/LoseScreen/RestartButton" },
      { "frame": 5, "release": true },
      { "frame": 5, "key": "space" },
      { "frame": 6, "move": [1, 2] },
      { "frame": 7, "release": [3, 4] }
    ]
  })";
  std::string error;
  const auto source = ScriptedInputSource::Parse(text, "run.json", error);
  ASSERT_NE(source, nullptr) << error;
  const auto& events = source->Events();
  ASSERT_EQ(events.size(), 7u);
  // The sort has to be stable: the release and the key share frame 5 and stay in the order they
  // were listed, while the click of frame 9 moves from third place to the end.
  const Kind kinds[] = {Kind::Press, Kind::Drag, Kind::Release, Kind::Key, Kind::Move, Kind::Release, Kind::Click};
  const int frames[] = {1, 2, 5, 5, 6, 7, 9};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, kinds[i]) << i;
    EXPECT_EQ(events[i].frame, frames[i]) << i;
  }
  // The drag is one event: from where the press left the pointer, over two frames.
  EXPECT_FLOAT_EQ(events[1].position.x, 300);
  EXPECT_FLOAT_EQ(events[1].to.x, 500);
  EXPECT_EQ(events[1].frames, 2);
  // A release written as true carries no position, unlike the one of frame 7, which gives [3, 4].
  EXPECT_FALSE(events[2].hasPosition);
  // The timeline spells this key in lower case, so the lookup must not depend on case.
  EXPECT_EQ(events[3].key, Key::Space);
  EXPECT_EQ(events[6].button, "UI/LoseScreen/RestartButton");
  EXPECT_EQ(source->LastFrame(), 9);
}

TEST(TimelineParserTest, ALongTimelineAndAHugeDragLoadAsTheyAreWritten) {
  // 140,000 events listed in frame order, as a recording writes them.
  std::string text = R"({"events": [{"frame": 1, "press": [540, 1500]})";
  // Every seventh frame gets a drag of three frames, which overlaps the moves of the two frames
  // after it. The press plus frames 2 to 140000 make 140,000 events, and as 140000 is 7 times
  // 20000, the last one is a drag, ending in frame 140002.
  for (int frame = 2; frame <= 140000; ++frame)
    text += frame % 7 == 0 ? ", {\"frame\": " + std::to_string(frame) + ", \"drag\": {\"to\": [" + std::to_string(frame % 1080) + ", 1500], \"frames\": 3}}"
                           : ", {\"frame\": " + std::to_string(frame) + ", \"move\": [" + std::to_string(frame % 1080) + ", 1500]}";
  text += "]}";
  std::string error;
  const auto source = ScriptedInputSource::Parse(text, "long.json", error);
  ASSERT_NE(source, nullptr) << error;
  EXPECT_EQ(source->Events().size(), 140000u);
  EXPECT_EQ(source->LastFrame(), 140002);  // the last event is a drag of three frames

  const auto huge = ScriptedInputSource::Parse(
      R"({"events": [{"frame": 1, "press": [0, 0]}, {"frame": 2, "drag": {"to": [1000, 0], "frames": 1000000000}}]})",
      "huge.json", error);
  ASSERT_NE(huge, nullptr) << error;
  EXPECT_EQ(huge->Events().size(), 2u);
  // A drag's first step falls in its own frame, so the last one is 2 + 1000000000 - 1.
  EXPECT_EQ(huge->LastFrame(), 1000000001);
}

TEST(TimelineParserTest, MalformedTimelinesNameTheFileThePathAndTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message is the beginning of the expected error: the file name, then the path of the
  // offending value with list items by index, then the problem. A missing field is reported at the
  // object that lacks it, a wrong value at the value itself.
  const Case cases[] = {
      {R"({"events": [ {"frame": 1, "press": [1, 2] )", "t.json: invalid JSON at line 1, column "},
      {R"([])", "t.json: expected an object with an \"events\" list"},
      {R"({})", "t.json: missing the \"events\" list"},
      {R"({"events": [], "speed": 2})", "t.json: /speed: unknown field \"speed\""},
      {R"({"events": {}})", "t.json: /events: expected a list of events"},
      {R"({"events": [3]})", "t.json: /events/0: expected an event object"},
      {R"({"events": [{"press": [1, 2]}]})", "t.json: /events/0: missing \"frame\""},
      {R"({"events": [{"frame": 0, "press": [1, 2]}]})", "t.json: /events/0/frame: expected a frame number (a whole number from 1), found 0"},
      {R"({"events": [{"frame": 1.5, "press": [1, 2]}]})", "t.json: /events/0/frame: expected a frame number"},
      {R"({"events": [{"frame": 1}]})", "t.json: /events/0: missing the action"},
      {R"({"events": [{"frame": 1, "press": [1, 2], "key": "C"}]})", "t.json: /events/0: an event has one action, found both \"press\" and \"key\""},
      {R"({"events": [{"frame": 1, "tap": [1, 2]}]})", "t.json: /events/0/tap: unknown field \"tap\""},
      {R"({"events": [{"frame": 1, "move": [1]}]})", "t.json: /events/0/move: expected a position [x, y] in pixels, found [1]"},
      {R"({"events": [{"frame": 1, "release": false}]})", "t.json: /events/0/release: expected a position"},
      {R"({"events": [{"frame": 1, "key": "Hyper"}]})", "t.json: /events/0/key: unknown key \"Hyper\""},
      {R"({"events": [{"frame": 1, "click": ""}]})", "t.json: /events/0/click: expected the name or path of a button object"},
      {R"({"events": [{"frame": 1, "drag": {"to": [1, 2]}}]})", "t.json: /events/0/drag: missing \"frames\""},
      {R"({"events": [{"frame": 1, "drag": {"to": [1, 2], "frames": -3}}]})", "t.json: /events/0/drag/frames: expected a frame count"},
      {R"({"screen": {"width": 0, "height": 5}, "events": []})", "t.json: /screen/width: expected a number of pixels above 0"},
      {R"({"screen": {"width": 10}, "events": []})", "t.json: /screen: missing \"height\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ScriptedInputSource::Parse(c.text, "t.json", error), nullptr);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. It lets a row leave out the tail of a message, such as the column of a JSON error.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST(TimelineParserTest, LoadsFromAFileAndReportsAMissingOne) {
  const engine::settings::TemporaryDataDirectory dir;
  const auto file = dir.Path() / "timeline.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before LoadFile opens it.
  std::ofstream(file) << R"({"events": [{"frame": 3, "key": "F2"}]})";
  std::string error;
  const auto source = ScriptedInputSource::LoadFile(file, error);
  ASSERT_NE(source, nullptr) << error;
  EXPECT_EQ(source->Events().at(0).key, Key::F2);

  EXPECT_EQ(ScriptedInputSource::LoadFile(dir.Path() / "absent.json", error), nullptr);
  // With LoadFile the message begins with the full path of the file, where Parse uses the name it
  // was given.
  EXPECT_EQ(error, (dir.Path() / "absent.json").string() + ": the file cannot be read: there is no such file");
}

TEST(KeyNameTest, NamesRoundTripAndTemplatesUseTheSameNames) {
  engine::assets::TypeRegistry registry;
  engine::assets::RegisterEngineTypes(registry);
  const auto* keyEnum = registry.FindEnum(typeid(Key));
  ASSERT_NE(keyEnum, nullptr);
  // Starts at 1 to leave out the value 0. Each number up to kKeyCount is cast to a key, so a key
  // added to the enum is covered as long as the values have no gaps and the count grows with them.
  for (std::size_t i = 1; i < engine::input::kKeyCount; ++i) {
    const auto key = static_cast<Key>(i);
    const auto name = engine::input::KeyName(key);
    EXPECT_EQ(engine::input::KeyFromName(name), key) << name;
    // The lookup answers with a pointer, which has to be checked before the value is read through
    // it.
    const long long* value = keyEnum->ValueOf(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(*value, static_cast<long long>(key)) << name;
  }
  // These spellings are extra names that are only read; the round trip above covers the names
  // KeyName gives. "None" is refused as a name.
  EXPECT_EQ(engine::input::KeyFromName("Return"), Key::Enter);
  EXPECT_EQ(engine::input::KeyFromName("esc"), Key::Escape);
  EXPECT_EQ(engine::input::KeyFromName("None"), std::nullopt);
}

}  // namespace
