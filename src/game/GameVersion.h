#pragma once

namespace game {

// Shown in the headless runner's summary and the desktop game's debug panel.
inline constexpr const char* kGameVersion = "0.1.0";

}  // namespace game
