#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputFrame.h"
#include "engine/input/ScriptedTimelineParser.h"
#include "engine/ui/Button.h"

namespace engine::input {

using Kind = ScriptedInputEvent::Kind;

std::shared_ptr<ScriptedInputSource> ScriptedInputSource::LoadFile(const std::filesystem::path& file,
                                                                   std::string& outError) {
  assets::AssetError error;
  const auto root = assets::JsonFile::Read(file, file.string(), error);
  if (!root) {
    outError = error.Message();
    return nullptr;
  }
  auto source = std::make_shared<ScriptedInputSource>();
  if (!ScriptedTimelineParser::Read(*root, file.string(), *source, outError)) return nullptr;
  return source;
}

std::shared_ptr<ScriptedInputSource> ScriptedInputSource::Parse(std::string_view text, std::string_view fileName,
                                                                std::string& outError) {
  auto source = std::make_shared<ScriptedInputSource>();
  if (!ScriptedTimelineParser::Parse(text, fileName, *source, outError)) return nullptr;
  return source;
}

ScriptedInputSource& ScriptedInputSource::Add(ScriptedInputEvent event) {
  if (event.frame < 1)
    throw std::invalid_argument("scripted input frames start at 1, got " + std::to_string(event.frame));
  const auto after = std::upper_bound(_events.begin(), _events.end(), event.frame,
                                      [](int frame, const ScriptedInputEvent& e) { return frame < e.frame; });
  _events.insert(after, std::move(event));
  return *this;
}

namespace {
ScriptedInputEvent MakeEvent(int frame, Kind kind) {
  ScriptedInputEvent event;
  event.frame = frame;
  event.kind = kind;
  return event;
}
ScriptedInputEvent MakePointerEvent(int frame, Kind kind, common::Vec2 position) {
  ScriptedInputEvent event = MakeEvent(frame, kind);
  event.position = position;
  return event;
}
}  // namespace

ScriptedInputSource& ScriptedInputSource::Press(int frame, common::Vec2 position) {
  return Add(MakePointerEvent(frame, Kind::Press, position));
}

ScriptedInputSource& ScriptedInputSource::Move(int frame, common::Vec2 position) {
  return Add(MakePointerEvent(frame, Kind::Move, position));
}

ScriptedInputSource& ScriptedInputSource::Release(int frame, common::Vec2 position) {
  return Add(MakePointerEvent(frame, Kind::Release, position));
}

ScriptedInputSource& ScriptedInputSource::Release(int frame) {
  ScriptedInputEvent event = MakeEvent(frame, Kind::Release);
  event.hasPosition = false;
  return Add(std::move(event));
}

ScriptedInputSource& ScriptedInputSource::Drag(int frame, common::Vec2 to, int frames) {
  if (frames < 1) throw std::invalid_argument("a drag lasts at least 1 frame, got " + std::to_string(frames));
  const common::Vec2 from = PositionAt(frame);
  for (int step = 1; step <= frames; ++step) {
    const float t = static_cast<float>(step) / static_cast<float>(frames);
    Move(frame + step - 1, from + (to - from) * t);
  }
  return *this;
}

ScriptedInputSource& ScriptedInputSource::PressKey(int frame, Key key) {
  ScriptedInputEvent event = MakeEvent(frame, Kind::Key);
  event.key = key;
  return Add(std::move(event));
}

ScriptedInputSource& ScriptedInputSource::Click(int frame, std::string buttonNameOrPath) {
  ScriptedInputEvent event = MakeEvent(frame, Kind::Click);
  event.button = std::move(buttonNameOrPath);
  return Add(std::move(event));
}

ScriptedInputSource& ScriptedInputSource::SetScreenSize(float width, float height) {
  _screenSize = common::Vec2{width, height};
  return *this;
}

common::Vec2 ScriptedInputSource::PositionAt(int frame) const {
  common::Vec2 position;
  for (const ScriptedInputEvent& e : _events) {
    if (e.frame > frame) break;
    if (e.kind != Kind::Key && e.kind != Kind::Click && e.hasPosition) position = e.position;
  }
  return position;
}

void ScriptedInputSource::Attach(core::World& world, InputFrame& frame) {
  _world = &world;
  _frame = 0;
  _next = 0;
  if (_screenSize) frame.SetScreenSize(_screenSize->x, _screenSize->y);
}

void ScriptedInputSource::Poll(InputFrame& frame) {
  ++_frame;
  for (; _next < _events.size() && _events[_next].frame <= _frame; ++_next) Apply(_events[_next], frame);
}

void ScriptedInputSource::Apply(const ScriptedInputEvent& event, InputFrame& frame) const {
  switch (event.kind) {
    case Kind::Press: frame.PressPointer(event.position); break;
    case Kind::Move: frame.MovePointer(event.position); break;
    case Kind::Release: frame.ReleasePointer(event.hasPosition ? event.position : frame.PointerPosition()); break;
    case Kind::Key: frame.PressKey(event.key); break;
    case Kind::Click: ClickButton(event); break;
  }
}

void ScriptedInputSource::ClickButton(const ScriptedInputEvent& event) const {
  const std::string where = "Scripted input, frame " + std::to_string(event.frame) + ": ";
  core::SceneObject* object = _world != nullptr ? _world->FindObject(event.button) : nullptr;
  if (object == nullptr) {
    core::Log::Error(where + "there is no object \"" + event.button + "\" to click");
    return;
  }
  auto* button = object->GetComponent<ui::Button>();
  if (button == nullptr) {
    core::Log::Error(where + "the object \"" + event.button + "\" has no button to click");
    return;
  }
  if (!button->Click())
    core::Log::Error(where + "the button \"" + event.button + "\" takes no clicks now (inactive, disabled or not interactable)");
}

}  // namespace engine::input
