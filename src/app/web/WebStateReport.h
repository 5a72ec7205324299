#pragma once

#include <nlohmann/json.hpp>

namespace app::sim {
class SimRunner;
}

namespace app::web {

// What the page's `window.coil.state()` returns: one line of the headless runner's trace for
// the frame just run, plus "levelIndex" (the level being played, null before the game has
// its services) and "screen" (the shown result screen's object name, null while playing).
class WebStateReport {
 public:
  static nlohmann::json Describe(app::sim::SimRunner& runner);
};

}  // namespace app::web
