/*
 * Begins a new input frame before polling, so a null source still leaves a freshly begun frame for
 * readers.
 */
#include "engine/input/InputSystem.h"

#include <utility>

namespace engine::input {

void InputSystem::RunStage(core::FrameStage) {
  _frame.BeginFrame();
  if (_source) _source->Poll(_frame);
}

void InputSystem::SetSource(std::shared_ptr<IInputSource> source) {
  _source = std::move(source);
  if (_source) _source->Attach(_world, _frame);
}

}  // namespace engine::input
