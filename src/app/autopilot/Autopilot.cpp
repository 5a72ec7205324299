/*
 * Turns the state of the running level into one pointer intent per frame. Decide first looks for a
 * result screen and then refreshes the level scan; with a screen up or no live player it drops the
 * plans and may tap, otherwise it steers. Steering plans at intervals, stores each plan in a ring,
 * picks one old enough for the reaction delay and turns the sideways distance to it into a drag.
 * The world must be attached before anything but an empty intent comes out.
 */
#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputFrame.h"
#include "engine/ui/Button.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/infrastructure/ScreenService.h"
#include "game/infrastructure/ServicesHub.h"
#include "game/ui/screens/ScreenBase.h"

namespace app::autopilot {

Autopilot::Autopilot(HumanLimits limits, bool tapResultScreens)
    : _limits(limits), _tapResultScreens(tapResultScreens), _random(limits.seed) {}

void Autopilot::Attach(engine::core::World& world) { _world = &world; }

engine::input::PointerIntent Autopilot::Decide(const engine::input::InputFrame& frame) {
  if (_world == nullptr) return {};
  game::ui::screens::ScreenBase* screen = ShownScreen();
  // The scan is skipped while a screen is shown. Resetting both counters forces a fresh plan on
  // the first steering frame, so no route from the previous level is followed.
  if (screen != nullptr || !_scan.Update(*_world)) {
    _routeCount = 0;
    _framesToPlan = 0;
    return TapResultScreen(screen);
  }
  _screenSeenAt = -1.0;
  return Fly(frame);
}

engine::input::PointerIntent Autopilot::Fly(const engine::input::InputFrame& frame) {
  const LevelScan::Player& player = _scan.PlayerState();
  engine::input::PointerIntent intent;
  intent.hold = true;
  if (player.carried) {
    // A ride or a swallow moves the head; what was planned before no longer applies.
    _routeCount = 0;
    _framesToPlan = 0;
    return intent;
  }
  if (--_framesToPlan <= 0) {
    // The last argument grows with the player's sloppiness: noise 0.3 and dead zone 0.4 give 0.3 +
    // 0.2 = 0.5 world units.
    Remember(_planner.Plan(_scan, LanesPerRow(), _limits.steeringNoise + 0.5f * _limits.correctionDeadZone));
    _framesToPlan = std::max(_limits.framesBetweenPlans, 1);
  }
  const Route& route = RouteToFollow();
  // The wait counts from when the route was planned, not from when a late player starts to follow
  // it.
  if (route.wait > 0.0f && _scan.Now() < route.plannedAt + route.wait) {
    intent.hold = false;
    return intent;
  }
  const float deltaTime = std::max(_world->DeltaTime(), 1.0e-4f);
  // Aims at where the route will be once this frame's forward travel is done, so the head does not
  // trail behind it on slanted stretches.
  const float wanted = route.XAt(player.head.z + player.forwardSpeed * deltaTime) - player.head.x;
  // World units become screen units by the share of the road crossed: 0.1 units on a road 8 wide
  // is 13.5 on a screen 1080 wide.
  intent.dragX = SidewaysStep(wanted, deltaTime) / std::max(player.roadWidth, 0.01f) * frame.ScreenWidth();
  return intent;
}

float Autopilot::SidewaysStep(float wanted, float deltaTime) {
  if (!_limits.IsPerfect()) {
    // The finger wanders slowly around where the player means it to be.
    _drift = _drift * 0.97f + _limits.steeringNoise * 0.243f * _random.NextGaussian();
    // The factors 0.97 and 0.243 belong together: 0.97² + 0.243² is about 1, so for unit Gaussian
    // input the drift settles at a standard deviation of steeringNoise. Changing one alone changes
    // the size of the error.
    wanted += _drift;
    const float error = std::abs(wanted);
    if (!_correcting && error < _limits.correctionDeadZone) return 0.0f;
    // Correction starts and stops at different errors: with a dead zone of 0.4 it begins at 0.4
    // and goes on until the error is down to 0.1, which avoids twitching around one threshold.
    _correcting = error > _limits.correctionDeadZone * 0.25f;
  }
  const float fastest = _limits.maxSidewaysSpeed * deltaTime;
  return std::clamp(wanted, -fastest, fastest);
}

int Autopilot::LanesPerRow() const {
  const LevelScan::Player& player = _scan.PlayerState();
  // Sideways reach while the snake advances one row: 14 * 0.5 / 8 = 0.875 units, or 3.5 lanes, cut
  // to 3. The result stays at least 1, so a slow finger can still change lanes.
  const float perRow = _limits.maxSidewaysSpeed * GroundMap::kRowStep / std::max(player.forwardSpeed, 0.1f);
  return std::clamp(static_cast<int>(perRow / GroundMap::kLaneStep), 1, 6);
}

void Autopilot::Remember(const Route& route) {
  _newest = (_newest + 1) % _routes.size();
  _routes[_newest] = route;
  _routeCount = std::min(_routeCount + 1, _routes.size());
}

const Route& Autopilot::RouteToFollow() const {
  // The newest plan made at least a reaction time ago; the oldest kept when none is that old.
  const double seen = _scan.Now() - _limits.reactionDelay;
  std::size_t index = _newest;
  for (std::size_t back = 0; back < _routeCount; ++back) {
    // Adding the size before subtracting keeps the unsigned index from wrapping below zero: newest
    // 1 and back 3 give slot 30 of 32.
    index = (_newest + _routes.size() - back) % _routes.size();
    if (_routes[index].plannedAt <= seen + 1e-9) return _routes[index];
  }
  return _routes[index];
}

game::ui::screens::ScreenBase* Autopilot::ShownScreen() {
  // The handle is looked up again whenever it is empty, so the search through the world is not
  // repeated once it has found its target.
  if (!_bootstrapper) _bootstrapper = _world->FindComponent<game::infrastructure::GameBootstrapper>();
  const game::infrastructure::GameBootstrapper* bootstrapper = _bootstrapper.Get();
  if (bootstrapper == nullptr || bootstrapper->Services() == nullptr) return nullptr;
  game::ui::screens::ScreenBase* screen =
      bootstrapper->Services()->Resolve<game::infrastructure::ScreenService>().CurrentScreen().Get();
  return screen != nullptr && screen->Object().ActiveInHierarchy() ? screen : nullptr;
}

engine::input::PointerIntent Autopilot::TapResultScreen(game::ui::screens::ScreenBase* screen) {
  engine::input::PointerIntent intent;
  if (!_tapResultScreens || screen == nullptr) {
    _screenSeenAt = -1.0;
    return intent;
  }
  if (_screenSeenAt < 0.0) _screenSeenAt = _world->Now();
  if (_world->Now() - _screenSeenAt < kScreenPause) return intent;
  intent.click = screen->Object().GetComponentInChildren<engine::ui::Button>();
  // Restarts the pause, so a screen that stays up after the tap is tapped again only after another
  // full kScreenPause.
  _screenSeenAt = -1.0;
  return intent;
}

}  // namespace app::autopilot
