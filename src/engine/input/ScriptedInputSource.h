#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/IInputSource.h"
#include "engine/input/ScriptedInputEvent.h"

namespace engine::input {

// Input from a timeline of pointer presses, moves, drags and releases, key presses and button
// clicks, by frame: frame 1 is the first frame after the source is attached. The headless
// runner loads one from a JSON file (format in docs/content.md); tests build one in code.
// A click finds its button by object name or path in the world; a click that finds none
// writes one error line and the timeline goes on.
class ScriptedInputSource : public IInputSource {
 public:
  // The timeline in `file`, or null with a message naming the file, the JSON path and the
  // problem in outError. Never throws for bad content.
  static std::shared_ptr<ScriptedInputSource> LoadFile(const std::filesystem::path& file, std::string& outError);
  // The same for text already read; `fileName` names it in messages.
  static std::shared_ptr<ScriptedInputSource> Parse(std::string_view text, std::string_view fileName,
                                                    std::string& outError);

  // Building a timeline; frames are 1 or later (else std::invalid_argument). Events of the
  // same frame apply in the order they were added. Adding is O(log n), and a timeline listed
  // in frame order is built in linear time.
  ScriptedInputSource& Press(int frame, common::Vec2 position);
  ScriptedInputSource& Move(int frame, common::Vec2 position);
  ScriptedInputSource& Release(int frame, common::Vec2 position);
  // Lifts the pointer wherever it is at that moment.
  ScriptedInputSource& Release(int frame);
  // Moves from where the pointer is at `frame` (by the events added so far) to `to` in equal
  // steps over `frames` frames, the last step landing on `to` at frame + frames - 1. Held as
  // one event, so a drag of a billion frames costs no more than one of two.
  ScriptedInputSource& Drag(int frame, common::Vec2 to, int frames);
  ScriptedInputSource& PressKey(int frame, Key key);
  ScriptedInputSource& Click(int frame, std::string buttonNameOrPath);
  ScriptedInputSource& SetScreenSize(float width, float height);

  // In frame order, events of one frame in the order they were added.
  const std::vector<ScriptedInputEvent>& Events() const;
  // The last frame any event acts in (a drag's last step); 0 for an empty timeline.
  int LastFrame() const { return _lastFrame; }
  // Frames polled since attachment.
  int CurrentFrame() const { return _frame; }
  bool Finished() const { return _next >= _events.size() && _activeDrags.empty(); }

  void Attach(core::World& world, InputFrame& frame) override;
  void Poll(InputFrame& frame) override;

 private:
  // Where an event put the pointer last, for where a later drag starts.
  struct PointerMark {
    int sequence = -1;
    common::Vec2 position;
  };

  ScriptedInputSource& Add(ScriptedInputEvent event);
  void Mark(int frame, int sequence, common::Vec2 position);
  common::Vec2 PositionAt(int frame) const;
  void SortIfNeeded() const;
  void Apply(const ScriptedInputEvent& event, InputFrame& frame);
  void ClickButton(const ScriptedInputEvent& event) const;

  // Sorted by frame then sequence when read or played (kept in the order added while it is
  // already in frame order, the usual case).
  mutable std::vector<ScriptedInputEvent> _events;
  mutable bool _unsorted = false;
  // The pointer's position by the events added so far: the latest mark at each frame (a drag
  // marks its last frame), and the drags themselves for frames inside them.
  std::map<int, PointerMark> _marks;
  std::vector<ScriptedInputEvent> _drags;
  int _dragsEnd = 0;  // the last frame of any drag
  int _nextSequence = 0;
  int _lastFrame = 0;
  std::optional<common::Vec2> _screenSize;
  core::World* _world = nullptr;
  int _frame = 0;
  std::size_t _next = 0;
  // Drags that started and have frames to go, in the order they were added.
  std::vector<ScriptedInputEvent> _activeDrags;
};

}  // namespace engine::input
