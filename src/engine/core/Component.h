#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Tracked.h"
#include "engine/routines/Routine.h"

namespace engine::core {

class SceneObject;
class Transform;
class World;

// A piece of behaviour attached to a scene object. The world calls the protected callbacks
// below; none of them is ever called on a component whose destruction has taken effect.
//
// Timing:
//  - OnCreated: once, right after the component is attached (when a template is instantiated,
//    after every object and component of the template exists, before any OnSwitchedOn).
//  - OnSwitchedOn / OnSwitchedOff: when the component becomes, or stops being, enabled on an
//    object that is active in the hierarchy (including at creation and at destruction).
//  - OnFirstFrame: once, in the first frame in which the component is switched on, before any
//    OnFrame of it, after physics of that frame has not yet run.
//  - OnFrame: every frame while switched on, in creation order.
//  - OnRemoved: once, at the end of the frame in which it (or its object) was destroyed,
//    after OnSwitchedOff.
class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *_object; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled on an object that is active in the hierarchy, and not being destroyed. A
  // component whose OnCreated, OnSwitchedOn or OnFirstFrame threw stays switched off for good
  // and gets no further callbacks but its teardown (OnSwitchedOff if it was on, OnRemoved):
  // its set-up never finished.
  bool IsSwitchedOn() const { return _switchedOn; }
  bool SetUpFailed() const { return _setUpFailed; }
  bool IsBeingDestroyed() const { return _destroyRequested; }
  // Whether the frame's callbacks (first frame, per frame, animation events, visibility
  // notices) still reach it: destruction takes effect at the end of the frame, so a component
  // destroyed during a frame gets that frame's remaining callbacks; one destroyed between
  // frames gets none.
  bool ReceivesFrameCallbacks() const { return !_destroyRequested || _destroyedDuringFrame; }

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component: its first step runs inside this call. The
  // routine ends when it finishes, is stopped, or this component is destroyed.
  routines::RoutineHandle StartRoutine(routines::Routine routine);
  void StopRoutine(routines::RoutineHandle handle);
  void StopAllRoutines();

  // Calls the method exposed under `method` after `seconds` (on the first frame when that
  // much time has passed), unless this component is destroyed first.
  void CallLater(std::string_view method, float seconds);
  void CancelCallLater(std::string_view method);

  // Runs the method exposed under `name`; false when there is none.
  bool InvokeMethod(std::string_view name);
  bool HasMethod(std::string_view name) const;

 protected:
  virtual void OnCreated() {}
  virtual void OnSwitchedOn() {}
  virtual void OnSwitchedOff() {}
  virtual void OnFirstFrame() {}
  // The base does nothing and says so: a component whose class leaves it as it is drops out
  // of the world's per-frame list after its first call, so a frame visits only components
  // with work of their own. An override must not call it.
  virtual void OnFrame() { _noFrameWork = true; }
  virtual void OnRemoved() {}

  // Makes a method callable by name (delayed calls, animation events).
  void ExposeMethod(std::string name, std::function<void()> method);

 private:
  friend class World;
  friend class SceneObject;

  struct NamedMethod {
    std::string name;
    std::function<void()> call;
  };

  SceneObject* _object = nullptr;
  std::vector<NamedMethod> _methods;
  bool _enabled = true;
  bool _created = false;
  bool _switchedOn = false;
  bool _firstFrameDone = false;
  bool _setUpFailed = false;  // OnCreated, OnSwitchedOn or OnFirstFrame threw: no more callbacks
  bool _destroyRequested = false;
  bool _destroyedDuringFrame = false;  // asked inside a Step: that frame's callbacks still run
  bool _removed = false;  // destruction has taken effect; memory goes at the end of the flush
  bool _noFrameWork = false;  // its OnFrame is the base's: the world stops calling it
};

// `component` as a T, or nullptr: what dynamic_cast answers. A final class can only be the
// component's own class, so one comparison of types answers without walking the bases of
// every component a lookup passes (lookups by type run over whole scenes at load).
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_final_v<T>) {
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace engine::core
