#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <limits>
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
  event.sequence = _nextSequence++;
  if (!_events.empty() && event.frame < _events.back().frame) _unsorted = true;
  _lastFrame = std::max(_lastFrame, event.LastFrame());
  const bool movesPointer = event.kind == Kind::Press || event.kind == Kind::Move ||
                            (event.kind == Kind::Release && event.hasPosition);
  if (movesPointer) Mark(event.frame, event.sequence, event.position);
  if (event.kind == Kind::Drag) {
    Mark(event.LastFrame(), event.sequence, event.to);
    _dragsEnd = std::max(_dragsEnd, event.LastFrame());
    _drags.push_back(event);
  }
  _events.push_back(std::move(event));
  return *this;
}

void ScriptedInputSource::Mark(int frame, int sequence, common::Vec2 position) {
  PointerMark& mark = _marks[frame];
  if (sequence > mark.sequence) mark = {sequence, position};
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
  if (frame > std::numeric_limits<int>::max() - frames + 1)
    throw std::invalid_argument("a drag from frame " + std::to_string(frame) + " over " + std::to_string(frames) +
                                " frames ends past the last frame there can be");
  ScriptedInputEvent event = MakePointerEvent(frame, Kind::Drag, PositionAt(frame));
  event.to = to;
  event.frames = frames;
  return Add(std::move(event));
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

// The pointer at `frame` by the events added so far: the last pointer move at or before it,
// in frame order and, within a frame, in the order added, counting each frame of a drag as
// one move. A drag still under way at `frame` moves the pointer in that very frame.
common::Vec2 ScriptedInputSource::PositionAt(int frame) const {
  int bestFrame = 0;
  PointerMark best;
  if (auto it = _marks.upper_bound(frame); it != _marks.begin()) {
    --it;
    bestFrame = it->first;
    best = it->second;
  }
  // The latest-added drag under way at `frame` beats every mark before `frame`, and one at
  // `frame` itself when added later. In a timeline listed in frame order the drags before are
  // usually over (nothing to look at) or the newest one decides at once.
  if (frame >= _dragsEnd) return best.position;
  for (auto drag = _drags.rbegin(); drag != _drags.rend(); ++drag) {
    if (drag->sequence < best.sequence && bestFrame == frame) break;
    if (drag->frame <= frame && frame < drag->LastFrame()) {
      if (bestFrame < frame || drag->sequence > best.sequence) best = {drag->sequence, drag->DragPositionAt(frame)};
      break;
    }
  }
  return best.position;
}

const std::vector<ScriptedInputEvent>& ScriptedInputSource::Events() const {
  SortIfNeeded();
  return _events;
}

void ScriptedInputSource::SortIfNeeded() const {
  if (!_unsorted) return;
  std::stable_sort(_events.begin(), _events.end(),
                   [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.frame < b.frame; });
  _unsorted = false;
}

void ScriptedInputSource::Attach(core::World& world, InputFrame& frame) {
  SortIfNeeded();
  _world = &world;
  _frame = 0;
  _next = 0;
  _activeDrags.clear();
  // Room for every drag at once, so that starting one in play allocates nothing.
  _activeDrags.reserve(static_cast<std::size_t>(
      std::count_if(_events.begin(), _events.end(), [](const ScriptedInputEvent& e) { return e.kind == Kind::Drag; })));
  if (_screenSize) frame.SetScreenSize(_screenSize->x, _screenSize->y);
}

// Events of this frame and the steps of drags under way apply in the order they were added,
// as if each drag were one move per frame added where the drag was.
void ScriptedInputSource::Poll(InputFrame& frame) {
  SortIfNeeded();
  ++_frame;
  std::size_t drag = 0;
  // Only drags that started in earlier frames step here; one starting now steps as it starts.
  const std::size_t startedBefore = _activeDrags.size();
  const auto stepDragsBefore = [&](int sequence) {
    for (; drag < startedBefore && _activeDrags[drag].sequence < sequence; ++drag)
      frame.MovePointer(_activeDrags[drag].DragPositionAt(_frame));
  };
  for (; _next < _events.size() && _events[_next].frame <= _frame; ++_next) {
    const ScriptedInputEvent& event = _events[_next];
    stepDragsBefore(event.sequence);
    Apply(event, frame);
  }
  stepDragsBefore(std::numeric_limits<int>::max());
  // Drags that started now were stepped by Apply; keep every drag in the order added.
  if (_activeDrags.size() != startedBefore) {
    std::sort(_activeDrags.begin(), _activeDrags.end(),
              [](const ScriptedInputEvent& a, const ScriptedInputEvent& b) { return a.sequence < b.sequence; });
  }
  std::erase_if(_activeDrags, [&](const ScriptedInputEvent& d) { return d.LastFrame() <= _frame; });
}

void ScriptedInputSource::Apply(const ScriptedInputEvent& event, InputFrame& frame) {
  switch (event.kind) {
    case Kind::Press: frame.PressPointer(event.position); break;
    case Kind::Move: frame.MovePointer(event.position); break;
    case Kind::Release: frame.ReleasePointer(event.hasPosition ? event.position : frame.PointerPosition()); break;
    case Kind::Key: frame.PressKey(event.key); break;
    case Kind::Click: ClickButton(event); break;
    case Kind::Drag:
      frame.MovePointer(event.DragPositionAt(_frame));
      if (event.LastFrame() > _frame) _activeDrags.push_back(event);
      break;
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
