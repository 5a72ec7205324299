#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine::core {

// A loaded scene: it owns the scene objects and the engine systems, and runs the frame.
//
// One Step() is one frame, always in this order:
//   1. time advances (fixed step or measured and clamped);
//   2. Input systems;
//   3. OnFirstFrame of components switched on that have not had it;
//   4. Physics systems (colliders follow transforms, trigger volumes report);
//   5. OnFrame of every switched-on component, in creation order;
//   6. routines whose waits have elapsed resume, delayed calls run;
//   7. Tweens, Animation, Cameras and Visibility systems;
//   8. Render systems;
//   9. objects and components destroyed during the frame go away (OnSwitchedOff, OnRemoved);
//      until then they still get the frame's callbacks.
// An exception escaping a callback is written to the error log and the frame goes on.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new object, a root when parent is null. Objects are never made any other way.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

  // Destruction takes effect at the end of the current frame (or of the next Step when asked
  // between frames). Until then the target still exists; asked during a frame, its components
  // still get that frame's callbacks that have not run yet (a snake killed by a gate in the
  // physics step still takes its per-frame step), asked between frames they get none.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Takes the object out of play for a pool to bring back later with SetActive(true): until
  // the end of the frame it is, with its subtree, exactly as an object whose destruction was
  // asked (lookups, queries and contacts pass it by; its components still get the frame's
  // callbacks); where destruction would take effect, its components are switched off, it is
  // left inactive and it goes to the end of its siblings, as if it had left them. Nothing is
  // removed: handles to it keep reading as present. Ignored while destruction is pending.
  void Retire(SceneObject& object);

  // While a batch is open, new components get no callbacks; when it closes, all the
  // components made in it get OnCreated, then all the switched-on ones OnSwitchedOn.
  // Components added by those callbacks join it. A batch opened inside another (a template
  // instantiated from a callback) runs its own components' callbacks when it closes, so
  // instantiation always finishes them before it returns. Template instantiation runs
  // inside one batch.
  class CreationBatch {
   public:
    explicit CreationBatch(World& world);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

   private:
    World& _world;
    std::size_t _start;  // this batch's components begin here in the world's batch list
  };

  void Step();

  FrameClock& Clock() { return _clock; }
  const FrameClock& Clock() const { return _clock; }
  float DeltaTime() const { return _clock.DeltaTime(); }
  double Now() const { return _clock.Now(); }

  routines::RoutineScheduler& Routines() { return _routines; }

  // The system of class T, made on first use with T(World&).
  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;

  const std::vector<SceneObject*>& RootObjects() const { return _roots; }
  std::size_t ObjectCount() const { return _objects.size(); }
  std::size_t ComponentCount() const { return _components.size(); }
  // Grows whenever an object or a component is made: a caller that looks components up by
  // type need not look again while it stays the same.
  int CreationCount() const { return _nextInstanceId; }
  // Changes whenever an object is renamed or moved to another parent: an object's path
  // (SceneObject::WritePath) written once stays right while it stays the same.
  unsigned NamingVersion() const { return _namingVersion; }
  // The first object with the name, depth first from the roots; or by path ("Game/UI").
  SceneObject* FindObject(std::string_view nameOrPath) const;
  SceneObject* FindObjectById(int instanceId) const;

  template <class T>
  T* FindComponent() const {
    for (Component* c : _components)
      if (auto* typed = ComponentAs<T>(c); typed != nullptr && !c->_destroyRequested) return typed;
    return nullptr;
  }
  template <class T>
  void FindComponents(std::vector<T*>& out) const {
    for (Component* c : _components)
      if (auto* typed = ComponentAs<T>(c); typed != nullptr && !c->_destroyRequested) out.push_back(typed);
  }

  // Runs fn, catching and logging anything it throws; `what` names the call in the log.
  // False when it threw.
  template <class F>
  static bool Guarded(const Component& component, const char* what, F&& fn) noexcept;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  void RegisterComponent(Component& component);
  bool ClassHasNoFrameWork(const Component& component) const;
  void RunCreation(Component& component);
  void Create(Component& component);
  void SwitchOffFailed(Component& component);
  void UpdateSwitch(Component& component);
  void UpdateSwitchInSubtree(SceneObject& object);
  void CloseBatch(std::size_t start);
  void MarkDestroyed(Component& component) const;
  void RunStage(FrameStage stage);
  void RunFirstFrames();
  void RunFrames();
  void FlushDestruction();
  void DestroyObjectNow(SceneObject& object);
  void RetireObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
  void KeepDestructionRoom();
  void DetachFromParent(SceneObject& object);
  // Each class of system gets a slot of its own, the same in every world.
  template <class T>
  static std::size_t SystemSlot();
  static std::size_t NewSystemSlot();
  void AddSystem(std::size_t slot, std::unique_ptr<WorldSystem> system);

  FrameClock _clock;
  routines::RoutineScheduler _routines;
  int _nextInstanceId = 0;
  unsigned _namingVersion = 0;

  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::vector<SceneObject*> _roots;
  std::vector<Component*> _components;        // creation order
  // In creation order, the components whose OnFrame may do something: all of them until
  // their first call shows that their class leaves it to the base.
  std::vector<Component*> _frameComponents;
  // Classes whose OnFrame is the base's: their components, switched on or not, made before or
  // after, need no place in _frameComponents. Kept by the address of the class's type
  // information (comparing type_index values compares the classes' names, for every component
  // and every class listed); a class with two such objects would just be listed twice.
  std::vector<const std::type_info*> _classesWithoutFrameWork;
  std::vector<Component*> _firstFramePending;  // still waiting for OnFirstFrame
  // Counts switch-ons. The pending ones that were switched on when the first-frame callbacks
  // last ran had theirs then, so until something switches on again the rest are all off.
  std::uint64_t _switchOns = 0;
  std::uint64_t _switchOnsBeforeFirstFrames = ~0ull;
  std::vector<Component*> _batch;
  int _batchDepth = 0;
  bool _inFrame = false;  // between the time step and the destruction of a Step

  std::vector<SceneObject*> _objectDestroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  std::vector<SceneObject*> _scratchSubtree;
  // Scratch of the flush, kept so that destruction allocates nothing once they have grown:
  // the queues being worked off and the subtree being taken apart (Destroy, which the flush's
  // callbacks may call, has its own).
  std::vector<SceneObject*> _flushObjects;
  std::vector<Component*> _flushComponents;
  std::vector<SceneObject*> _flushSubtree;
  std::vector<std::unique_ptr<SceneObject>> _objectGraveyard;
  std::vector<std::unique_ptr<Component>> _componentGraveyard;
  bool _needsCompaction = false;

  std::vector<std::unique_ptr<WorldSystem>> _systems;  // in the order they were made
  std::vector<WorldSystem*> _systemsBySlot;             // by SystemSlot; null where none
  std::vector<WorldSystem*> _stageSystems[static_cast<int>(FrameStage::Count)];
};

template <class T>
std::size_t World::SystemSlot() {
  static const std::size_t slot = NewSystemSlot();
  return slot;
}

template <class T>
T& World::System() {
  if (T* existing = FindSystem<T>()) return *existing;
  auto made = std::make_unique<T>(*this);
  T& ref = *made;
  AddSystem(SystemSlot<T>(), std::move(made));
  return ref;
}

template <class T>
T* World::FindSystem() const {
  // Asked every frame, part by part: an index, not a search comparing type names.
  const std::size_t slot = SystemSlot<T>();
  return slot < _systemsBySlot.size() ? static_cast<T*>(_systemsBySlot[slot]) : nullptr;
}

}  // namespace engine::core

#include "engine/core/World.inl"
