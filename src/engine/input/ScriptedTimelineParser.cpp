/*
 * Checks a JSON timeline and replays it as calls on a ScriptedInputSource. Parse turns text into a
 * document and hands it to Read, which walks it from the root down to single events. Each reader
 * carries the JSON path of its value, and the first bad value throws a Problem that Read turns
 * into the error message. Events are added as they are read, so after a failure the source holds
 * those before the bad one; LoadFile and Parse of ScriptedInputSource then drop it.
 */
#include "engine/input/ScriptedTimelineParser.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFile.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine::input {

namespace {

using nlohmann::json;

// A problem at a JSON path (a JSON Pointer, "" for the whole document).
struct Problem {
  std::string path;
  std::string what;
};

// FindAction tries these in this order, and ReadEvent needs a branch for each, with "click" taken
// by its final else.
constexpr const char* kActions[] = {"press", "move", "release", "drag", "key", "click"};

[[noreturn]] void Fail(std::string path, std::string what) { throw Problem{std::move(path), std::move(what)}; }

// Going through json_pointer escapes the name: "a/b" under "/events/0" gives "/events/0/a~1b".
// Plain joining is enough elsewhere, where the names are fixed and hold no slash or tilde.
std::string Child(const std::string& path, const std::string& name) {
  return (json::json_pointer(path) / name).to_string();
}

void RejectUnknownFields(const json& object, const std::string& path, std::initializer_list<std::string_view> known) {
  for (const auto& [name, value] : object.items()) {
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || name == k;
    if (!isKnown) Fail(Child(path, name), "unknown field \"" + name + "\"");
  }
}

// The range is checked in 64 bits before narrowing to int, so a large value is refused rather than
// cut down. An unsigned value past the signed 64-bit range turns negative and fails the lower
// bound. A number written as 2.0 is refused too, being a float in JSON terms.
int ReadPositiveInt(const json& value, const std::string& path, const char* what) {
  if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
      value.get<std::int64_t>() > ScriptedTimelineParser::kMaxFrame)
    Fail(path, std::string("expected ") + what + " (a whole number from 1), found " + value.dump());
  return value.get<int>();
}

float ReadPositiveNumber(const json& value, const std::string& path) {
  if (!value.is_number() || !(value.get<double>() > 0.0))
    Fail(path, "expected a number of pixels above 0, found " + value.dump());
  return value.get<float>();
}

common::Vec2 ReadPosition(const json& value, const std::string& path) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    Fail(path, "expected a position [x, y] in pixels, found " + value.dump());
  return {value[0].get<float>(), value[1].get<float>()};
}

void ReadScreen(const json& screen, const std::string& path, ScriptedInputSource& out) {
  if (!screen.is_object()) Fail(path, "expected {\"width\": ..., \"height\": ...} in pixels");
  RejectUnknownFields(screen, path, {"width", "height"});
  if (!screen.contains("width")) Fail(path, "missing \"width\"");
  if (!screen.contains("height")) Fail(path, "missing \"height\"");
  out.SetScreenSize(ReadPositiveNumber(screen["width"], path + "/width"),
                    ReadPositiveNumber(screen["height"], path + "/height"));
}

// The drag's start is not in the JSON: Drag works it out from the events added so far, so a drag
// must be listed after the moves that lead to it. With both numbers at kMaxFrame the last frame is
// 1073741823 + 1073741823 - 1 = 2147483645, which still fits an int, so Drag does not throw for
// its range.
void ReadDrag(int frame, const json& drag, const std::string& path, ScriptedInputSource& out) {
  if (!drag.is_object()) Fail(path, "expected {\"to\": [x, y], \"frames\": n}");
  RejectUnknownFields(drag, path, {"to", "frames"});
  if (!drag.contains("to")) Fail(path, "missing \"to\"");
  if (!drag.contains("frames")) Fail(path, "missing \"frames\"");
  out.Drag(frame, ReadPosition(drag["to"], path + "/to"), ReadPositiveInt(drag["frames"], path + "/frames", "a frame count"));
}

void ReadKey(int frame, const json& key, const std::string& path, ScriptedInputSource& out) {
  // A value that is not a string takes the same way out as an unknown name, and "None" is unknown
  // as well.
  const auto parsed = key.is_string() ? KeyFromName(key.get<std::string>()) : std::nullopt;
  if (!parsed)
    Fail(path, "unknown key " + key.dump() + " (keys are named like \"C\", \"1\", \"Space\", \"Enter\", \"F2\")");
  out.PressKey(frame, *parsed);
}

// Being present is what counts, whatever the value: {"press": null} has the action "press" and
// fails later, when its position is read.
std::string FindAction(const json& event, const std::string& path) {
  std::string action;
  for (const char* name : kActions) {
    if (!event.contains(name)) continue;
    if (!action.empty()) Fail(path, "an event has one action, found both \"" + action + "\" and \"" + name + "\"");
    action = name;
  }
  if (action.empty()) Fail(path, "missing the action: one of \"press\", \"move\", \"release\", \"drag\", \"key\", \"click\"");
  return action;
}

void ReadEvent(const json& event, const std::string& path, ScriptedInputSource& out) {
  if (!event.is_object()) Fail(path, "expected an event object such as {\"frame\": 1, \"press\": [540, 960]}");
  // Done before the action is looked for, so a misspelt "pres" is reported by name and not as a
  // missing action.
  RejectUnknownFields(event, path, {"frame", "press", "move", "release", "drag", "key", "click"});
  if (!event.contains("frame")) Fail(path, "missing \"frame\"");
  const int frame = ReadPositiveInt(event["frame"], path + "/frame", "a frame number");
  const std::string action = FindAction(event, path);
  const json& value = event[action];
  const std::string valuePath = path + "/" + action;
  if (action == "press") {
    out.Press(frame, ReadPosition(value, valuePath));
  } else if (action == "move") {
    out.Move(frame, ReadPosition(value, valuePath));
  } else if (action == "release") {
    // Matches the boolean true alone; false or 1 goes on to ReadPosition and is refused there.
    if (value == true) {
      out.Release(frame);
    } else {
      out.Release(frame, ReadPosition(value, valuePath));
    }
  } else if (action == "drag") {
    ReadDrag(frame, value, valuePath, out);
  } else if (action == "key") {
    ReadKey(frame, value, valuePath, out);
  } else {
    if (!value.is_string() || value.get<std::string>().empty())
      Fail(valuePath, "expected the name or path of a button object, found " + value.dump());
    // The button is not looked up while reading, since its name is resolved in the world when the
    // click is played.
    out.Click(frame, value.get<std::string>());
  }
}

void ReadTimeline(const json& root, ScriptedInputSource& out) {
  if (!root.is_object()) Fail("", "expected an object with an \"events\" list");
  RejectUnknownFields(root, "", {"screen", "events"});
  if (root.contains("screen")) ReadScreen(root["screen"], "/screen", out);
  if (!root.contains("events")) Fail("", "missing the \"events\" list");
  const json& events = root["events"];
  if (!events.is_array()) Fail("/events", "expected a list of events");
  // Checked before the first event is added, so an oversized list costs no building.
  if (events.size() > ScriptedTimelineParser::kMaxEvents)
    Fail("/events", std::to_string(events.size()) + " events are more than the limit of " +
                        std::to_string(ScriptedTimelineParser::kMaxEvents));
  // List order becomes the order of adding, which decides how events of the same frame apply.
  for (std::size_t i = 0; i < events.size(); ++i) ReadEvent(events[i], "/events/" + std::to_string(i), out);
}

}  // namespace

bool ScriptedTimelineParser::Parse(std::string_view text, std::string_view fileName, ScriptedInputSource& out,
                                   std::string& outError) {
  assets::AssetError error;
  const auto root = assets::JsonFile::Parse(std::string(text), std::string(fileName), error);
  if (!root) {
    outError = error.Message();
    return false;
  }
  return Read(*root, fileName, out, outError);
}

bool ScriptedTimelineParser::Read(const nlohmann::json& root, std::string_view fileName, ScriptedInputSource& out,
                                  std::string& outError) {
  // Problem is the one type caught here, so the readers check a value's type before converting it,
  // as the library's own type errors would pass through.
  try {
    ReadTimeline(root, out);
  } catch (const Problem& p) {
    outError = assets::AssetError{std::string(fileName), p.path, p.what}.Message();
    return false;
  }
  return true;
}

}  // namespace engine::input
