#pragma once

#include <filesystem>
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
  // same frame apply in the order they were added.
  ScriptedInputSource& Press(int frame, common::Vec2 position);
  ScriptedInputSource& Move(int frame, common::Vec2 position);
  ScriptedInputSource& Release(int frame, common::Vec2 position);
  // Lifts the pointer wherever it is at that moment.
  ScriptedInputSource& Release(int frame);
  // Moves from where the pointer is at `frame` (by the events added so far) to `to` in equal
  // steps over `frames` frames, the last step landing on `to` at frame + frames - 1.
  ScriptedInputSource& Drag(int frame, common::Vec2 to, int frames);
  ScriptedInputSource& PressKey(int frame, Key key);
  ScriptedInputSource& Click(int frame, std::string buttonNameOrPath);
  ScriptedInputSource& SetScreenSize(float width, float height);

  const std::vector<ScriptedInputEvent>& Events() const { return _events; }
  // The frame of the last event; 0 for an empty timeline.
  int LastFrame() const { return _events.empty() ? 0 : _events.back().frame; }
  // Frames polled since attachment.
  int CurrentFrame() const { return _frame; }
  bool Finished() const { return _next >= _events.size(); }

  void Attach(core::World& world, InputFrame& frame) override;
  void Poll(InputFrame& frame) override;

 private:
  ScriptedInputSource& Add(ScriptedInputEvent event);
  common::Vec2 PositionAt(int frame) const;
  void Apply(const ScriptedInputEvent& event, InputFrame& frame) const;
  void ClickButton(const ScriptedInputEvent& event) const;

  std::vector<ScriptedInputEvent> _events;  // sorted by frame, stable
  std::optional<common::Vec2> _screenSize;
  core::World* _world = nullptr;
  int _frame = 0;
  std::size_t _next = 0;
};

}  // namespace engine::input
