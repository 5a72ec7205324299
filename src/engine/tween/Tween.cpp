/*
 * Forwards each handle operation to the pooled state it refers to. Calls go through State, which
 * yields null once the tween has ended, so a setter then changes nothing and still returns the
 * handle for chaining.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine::tween {

TweenState* Tween::State() const {
  // The life token is tested before _system is used, because that pointer dangles once the system
  // is destroyed.
  if (_system == nullptr || _life.expired()) return nullptr;
  TweenState* state = _system->FindTween(*this);
  return state != nullptr && state->IsActive() ? state : nullptr;
}

bool Tween::IsActive() const { return State() != nullptr; }

Tween& Tween::SetEase(EaseType ease) {
  if (TweenState* state = State()) state->ease.Use(ease);
  return *this;
}

Tween& Tween::SetEase(const common::Curve& curve) {
  if (TweenState* state = State()) state->ease.Use(curve);
  return *this;
}

Tween& Tween::SetId(TweenId id) {
  if (TweenState* state = State()) state->id = id;
  return *this;
}

Tween& Tween::SetStart(const common::Vec3& value) {
  if (TweenState* state = State()) state->OverrideStart(value);
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  // Negative counts become -1 and 0 becomes 1, so -5 repeats forever and 0 plays once.
  if (TweenState* state = State()) state->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenState* state = State()) state->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetLink(const core::Tracked& owner) {
  if (TweenState* state = State()) {
    state->link.Reset(const_cast<core::Tracked*>(&owner));
    state->linked = true;
  }
  return *this;
}

void Tween::Kill() {
  if (TweenState* state = State()) _system->KillTween(*state);
}

}  // namespace engine::tween
