#pragma once

#include <array>
#include <vector>

#include "app/autopilot/HumanLimits.h"
#include "app/autopilot/LevelScan.h"
#include "app/autopilot/PilotRandom.h"
#include "app/autopilot/Route.h"
#include "app/autopilot/RoutePlanner.h"
#include "engine/input/IPointerPilot.h"

namespace game::infrastructure {
class GameBootstrapper;
}
namespace game::ui::screens {
class ScreenBase;
}

namespace app::autopilot {

// Plays the level on screen with a finger of its own: it looks at the road ahead every few
// frames, plans a way through it (RoutePlanner) and drags the finger to follow that way,
// lifting it where the plan says to wait. On a result screen it taps the screen's button
// after a moment, so a whole list of levels plays through. With HumanLimits it plays like a
// person: late, a little off, correcting only once it notices.
class Autopilot final : public engine::input::IPointerPilot {
 public:
  // Seconds a result screen is shown before the pilot taps its button.
  static constexpr double kScreenPause = 1.0;

  explicit Autopilot(HumanLimits limits = {}, bool tapResultScreens = true);

  void Attach(engine::core::World& world) override;
  engine::input::PointerIntent Decide(const engine::input::InputFrame& frame) override;

  const LevelScan& Scan() const { return _scan; }
  const HumanLimits& Limits() const { return _limits; }

 private:
  engine::input::PointerIntent Fly(const engine::input::InputFrame& frame);
  engine::input::PointerIntent TapResultScreen(game::ui::screens::ScreenBase* screen);
  // The result screen on show, if any.
  game::ui::screens::ScreenBase* ShownScreen();
  void Remember(const Route& route);
  const Route& RouteToFollow() const;
  float SidewaysStep(float wanted, float deltaTime);
  int LanesPerRow() const;

  engine::core::World* _world = nullptr;
  HumanLimits _limits;
  bool _tapResultScreens;
  PilotRandom _random;
  LevelScan _scan;
  RoutePlanner _planner;
  // The last plans, newest at _newest: a late player acts on one made a moment ago.
  std::array<Route, 32> _routes{};
  std::size_t _routeCount = 0;
  std::size_t _newest = 0;
  int _framesToPlan = 0;
  float _drift = 0.0f;
  bool _correcting = false;
  double _screenSeenAt = -1.0;
  engine::core::Handle<game::infrastructure::GameBootstrapper> _bootstrapper;
};

}  // namespace app::autopilot
