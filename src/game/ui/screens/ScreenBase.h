#pragma once

#include "engine/core/Component.h"

namespace game::ui::screens {

// A result screen shown under the UI root. The screen service calls Init right after
// instantiating it (the screen wires its button) and Dispose just before destroying it.
class ScreenBase : public engine::core::Component {
 public:
  virtual void Init() = 0;
  virtual void Dispose() = 0;
};

}  // namespace game::ui::screens
