#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <typeinfo>

namespace engine::core {

World::World() {
  constexpr std::size_t kKeptClasses = 64;  // learnt while the first frames run
  _classesWithoutFrameWork.reserve(kKeptClasses);
}

World::~World() {
  // Tear down with the usual callbacks, so components leave static registries and
  // subscriptions before their memory goes.
  const std::vector<SceneObject*> roots = _roots;
  for (SceneObject* root : roots) Destroy(*root);
  FlushDestruction();
  // In the order they were made; a system found during its teardown by another reads as gone
  // once it went.
  for (std::unique_ptr<WorldSystem>& system : _systems) {
    WorldSystem* gone = system.get();
    system.reset();
    std::replace(_systemsBySlot.begin(), _systemsBySlot.end(), gone, static_cast<WorldSystem*>(nullptr));
  }
  _systems.clear();
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& ref = *object;
  ref.SetInstanceId(++_nextInstanceId);
  ref._slot = _objects.size();
  const std::size_t room = _objects.capacity();
  _objects.push_back(std::move(object));
  if (_objects.capacity() != room) KeepDestructionRoom();
  if (parent != nullptr) {
    ref._parent = parent;
    parent->_children.push_back(&ref);
    ref._activeInHierarchy = parent->_activeInHierarchy;
  } else {
    _roots.push_back(&ref);
  }
  return ref;
}

World::CreationBatch::CreationBatch(World& world) : _world(world), _start(world._batch.size()) {
  ++_world._batchDepth;
}

World::CreationBatch::~CreationBatch() {
  --_world._batchDepth;
  _world.CloseBatch(_start);
}

void World::CloseBatch(std::size_t start) {
  // Index loops: callbacks may add further components, which join this batch; one added
  // while switching on is created on the spot, before its own switch.
  ++_batchDepth;
  for (std::size_t i = start; i < _batch.size(); ++i) {
    Component& c = *_batch[i];
    if (c._destroyRequested || c._created) continue;
    Create(c);
  }
  for (std::size_t i = start; i < _batch.size(); ++i) {
    Component& c = *_batch[i];
    if (!c._destroyRequested && !c._created) Create(c);
    UpdateSwitch(c);
  }
  --_batchDepth;
  _batch.resize(std::min(start, _batch.size()));
}

void World::RegisterComponent(Component& component) {
  component.SetInstanceId(++_nextInstanceId);
  _components.push_back(&component);
  if (ClassHasNoFrameWork(component)) {
    component._noFrameWork = true;
  } else {
    _frameComponents.push_back(&component);
  }
  _firstFramePending.push_back(&component);
  if (_batchDepth > 0) {
    _batch.push_back(&component);
  } else {
    RunCreation(component);
  }
}

void World::RunCreation(Component& component) {
  Create(component);
  UpdateSwitch(component);
}

void World::Create(Component& component) {
  component._created = true;
  if (!Guarded(component, "OnCreated", [&] { component.OnCreated(); })) SwitchOffFailed(component);
}

// A component whose set-up threw is left half built: it never runs a frame, hears a contact
// or switches on again. Only its teardown still runs (OnSwitchedOff now if it was on, so what
// its OnSwitchedOn subscribed goes; OnRemoved when it is destroyed).
void World::SwitchOffFailed(Component& component) {
  component._setUpFailed = true;
  if (!component._switchedOn) return;
  component._switchedOn = false;
  Guarded(component, "OnSwitchedOff", [&] { component.OnSwitchedOff(); });
}

void World::UpdateSwitch(Component& c) {
  const bool on = c._created && !c._setUpFailed && c._enabled && !c._destroyRequested && c._object->_activeInHierarchy;
  if (on == c._switchedOn) return;
  c._switchedOn = on;
  if (on) {
    ++_switchOns;
    if (!Guarded(c, "OnSwitchedOn", [&] { c.OnSwitchedOn(); })) SwitchOffFailed(c);
  } else {
    Guarded(c, "OnSwitchedOff", [&] { c.OnSwitchedOff(); });
  }
}

void World::UpdateSwitchInSubtree(SceneObject& object) {
  // Index loops: callbacks may add components or children.
  for (std::size_t i = 0; i < object._components.size(); ++i) UpdateSwitch(*object._components[i]);
  for (std::size_t i = 0; i < object._children.size(); ++i) UpdateSwitchInSubtree(*object._children[i]);
}

void World::Destroy(SceneObject& object) {
  if (object._destroyRequested) {
    object._retireRequested = false;  // destruction asked after retirement wins
    return;
  }
  CollectSubtree(object, _scratchSubtree);
  for (SceneObject* o : _scratchSubtree) {
    o->_destroyRequested = true;
    for (auto& c : o->_components) MarkDestroyed(*c);
  }
  _objectDestroyQueue.push_back(&object);
}

void World::Retire(SceneObject& object) {
  if (object._destroyRequested) return;
  Destroy(object);
  object._retireRequested = true;
}

void World::Destroy(Component& component) {
  if (component._destroyRequested) return;
  MarkDestroyed(component);
  _componentDestroyQueue.push_back(&component);
}

void World::MarkDestroyed(Component& component) const {
  if (component._destroyRequested) return;
  component._destroyRequested = true;
  component._destroyedDuringFrame = _inFrame;
}

void World::Step() {
  _clock.Advance();
  _inFrame = true;
  RunStage(FrameStage::Input);
  RunFirstFrames();
  RunStage(FrameStage::Physics);
  RunFrames();
  _routines.Tick(_clock.Now(), _clock.FrameCount());
  RunStage(FrameStage::Tweens);
  RunStage(FrameStage::Animation);
  RunStage(FrameStage::Cameras);
  RunStage(FrameStage::Visibility);
  RunStage(FrameStage::Render);
  _inFrame = false;
  FlushDestruction();
}

void World::RunStage(FrameStage stage) {
  auto& systems = _stageSystems[static_cast<int>(stage)];
  for (std::size_t i = 0; i < systems.size(); ++i) {
    try {
      systems[i]->RunStage(stage);
    } catch (const std::exception& e) {
      Log::Error(std::string("An engine system failed: ") + e.what());
    }
  }
}

void World::RunFirstFrames() {
  if (_switchOns == _switchOnsBeforeFirstFrames) return;
  // What these callbacks switch on is looked at again next frame.
  _switchOnsBeforeFirstFrames = _switchOns;
  // Components added by these callbacks wait for the next frame.
  const std::size_t count = _firstFramePending.size();
  bool anyDone = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *_firstFramePending[i];
    if (!c._switchedOn || !c.ReceivesFrameCallbacks() || c._firstFrameDone) continue;
    c._firstFrameDone = true;
    anyDone = true;
    if (!Guarded(c, "OnFirstFrame", [&] { c.OnFirstFrame(); })) SwitchOffFailed(c);
  }
  if (anyDone) std::erase_if(_firstFramePending, [](const Component* c) { return c->_firstFrameDone; });
}

void World::RunFrames() {
  // Components added by these callbacks wait for the next frame.
  const std::size_t count = _frameComponents.size();
  bool anyWithoutWork = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component& c = *_frameComponents[i];
    if (!c._switchedOn || !c._firstFrameDone || !c.ReceivesFrameCallbacks()) continue;
    try {
      c.OnFrame();
    } catch (const std::exception& e) {
      Log::Error("OnFrame of a component on \"" + c._object->Name() + "\" failed: " + e.what());
    } catch (...) {
      Log::Error("OnFrame of a component on \"" + c._object->Name() + "\" failed");
    }
    if (c._noFrameWork && !ClassHasNoFrameWork(c)) _classesWithoutFrameWork.push_back(&typeid(c));
    anyWithoutWork = anyWithoutWork || c._noFrameWork;
  }
  // Switched off ones of a class found to have no frame work leave too (an override never
  // calls the base): hundreds of pooled body parts' colliders wait switched off.
  if (anyWithoutWork)
    std::erase_if(_frameComponents, [this](const Component* c) { return c->_noFrameWork || ClassHasNoFrameWork(*c); });
}

bool World::ClassHasNoFrameWork(const Component& component) const {
  if (_classesWithoutFrameWork.empty()) return false;
  const std::type_info* type = &typeid(component);
  return std::find(_classesWithoutFrameWork.begin(), _classesWithoutFrameWork.end(), type) !=
         _classesWithoutFrameWork.end();
}

void World::KeepDestructionRoom() {
  // Destruction's lists can each hold every object. Grown with the object list, which grows
  // while the level is built, so destroying a body mid-level grows none of them.
  const std::size_t room = _objects.capacity();
  for (std::vector<SceneObject*>* list : {&_objectDestroyQueue, &_scratchSubtree, &_flushObjects, &_flushSubtree})
    list->reserve(room);
  _objectGraveyard.reserve(room);
}

void World::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.clear();
  out.push_back(&object);
  for (std::size_t i = 0; i < out.size(); ++i)
    for (SceneObject* child : out[i]->_children) out.push_back(child);
}

void World::DetachFromParent(SceneObject& object) {
  auto& siblings = object._parent != nullptr ? object._parent->_children : _roots;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
  object._parent = nullptr;
}

void World::DestroyObjectNow(SceneObject& object) {
  std::vector<SceneObject*>& subtree = _flushSubtree;
  CollectSubtree(object, subtree);
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      c._destroyRequested = true;
      UpdateSwitch(c);
    }
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component& c = *o->_components[i];
      if (c._created) Guarded(c, "OnRemoved", [&] { c.OnRemoved(); });
      _routines.StopAll(c);
    }
  DetachFromParent(object);
  for (SceneObject* o : subtree) {
    o->_removed = true;
    for (auto& c : o->_components) c->_removed = true;
    const std::size_t slot = o->_slot;
    _objectGraveyard.push_back(std::move(_objects[slot]));
    if (slot + 1 != _objects.size()) {
      _objects[slot] = std::move(_objects.back());
      _objects[slot]->_slot = slot;
    }
    _objects.pop_back();
  }
  _needsCompaction = true;
}

void World::RetireObjectNow(SceneObject& object) {
  std::vector<SceneObject*>& subtree = _flushSubtree;
  CollectSubtree(object, subtree);
  // Switched off as destruction would switch them off, in the same order; then the marks go
  // and the object stays off by being inactive.
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->_components.size(); ++i) UpdateSwitch(*o->_components[i]);
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->_components.size(); ++i) _routines.StopAll(*o->_components[i]);
  object._retireRequested = false;
  object._activeSelf = false;
  for (SceneObject* o : subtree) {
    o->_activeInHierarchy = false;
    o->_destroyRequested = false;
    for (auto& c : o->_components) {
      c->_destroyRequested = false;
      c->_destroyedDuringFrame = false;
    }
  }
  auto& siblings = object._parent != nullptr ? object._parent->_children : _roots;
  const auto it = std::find(siblings.begin(), siblings.end(), &object);
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void World::DestroyComponentNow(Component& component) {
  UpdateSwitch(component);
  // A component destroyed before its creation batch closed never started, so it is not ended.
  if (component._created) Guarded(component, "OnRemoved", [&] { component.OnRemoved(); });
  _routines.StopAll(component);
  component._removed = true;
  auto& owned = component._object->_components;
  const auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != owned.end()) {
    _componentGraveyard.push_back(std::move(*it));
    owned.erase(it);
    ++component._object->_componentsVersion;
  }
  _needsCompaction = true;
}

void World::FlushDestruction() {
  // OnRemoved may destroy further things; keep going until nothing is left.
  while (!_objectDestroyQueue.empty() || !_componentDestroyQueue.empty()) {
    _flushObjects.swap(_objectDestroyQueue);
    // An object inside a subtree destroyed earlier in this flush is already gone with it.
    for (SceneObject* o : _flushObjects) {
      if (o->_removed) continue;
      if (o->_retireRequested) {
        RetireObjectNow(*o);
      } else {
        DestroyObjectNow(*o);
      }
    }
    _flushObjects.clear();
    _flushComponents.swap(_componentDestroyQueue);
    for (Component* c : _flushComponents)
      if (!c->_removed) DestroyComponentNow(*c);
    _flushComponents.clear();
  }
  if (!_needsCompaction) return;
  const auto removed = [](const Component* c) { return c->_removed; };
  std::erase_if(_components, removed);
  std::erase_if(_frameComponents, removed);
  std::erase_if(_firstFramePending, removed);
  std::erase_if(_batch, removed);
  _componentGraveyard.clear();
  _objectGraveyard.clear();
  _needsCompaction = false;
}

SceneObject* World::FindObject(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    const auto slash = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (SceneObject* root : _roots)
      if (root->Name() == rootName && !root->_destroyRequested)
        if (SceneObject* found = root->FindChild(nameOrPath.substr(slash + 1))) return found;
    return nullptr;
  }
  std::vector<SceneObject*> stack(_roots.rbegin(), _roots.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->_destroyRequested) continue;
    if (o->Name() == nameOrPath) return o;
    for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

SceneObject* World::FindObjectById(int instanceId) const {
  for (const auto& o : _objects)
    if (o->InstanceId() == instanceId) return o.get();
  return nullptr;
}

std::size_t World::NewSystemSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void World::AddSystem(std::size_t slot, std::unique_ptr<WorldSystem> system) {
  WorldSystem* raw = system.get();
  _systems.push_back(std::move(system));
  if (_systemsBySlot.size() <= slot) _systemsBySlot.resize(slot + 1, nullptr);
  _systemsBySlot[slot] = raw;
  const std::uint32_t stages = raw->Stages();
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(FrameStage::Count); ++s)
    if ((stages & (1u << s)) != 0) _stageSystems[s].push_back(raw);
}

}  // namespace engine::core
