#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/core/Transform.h"

namespace engine::core {

class World;

// A named object of the scene: active flag, layer, parent, ordered children, a transform and
// components. Objects are made and destroyed through their World, which owns them.
class SceneObject : public Tracked {
 public:
  ~SceneObject() override;

  World& GetWorld() const { return _world; }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name);

  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  // Active itself and every ancestor active.
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return _destroyRequested; }

  SceneObject* Parent() const { return _parent; }
  // Re-parents; with keepWorldPlacement the world position, rotation and (as far as a
  // product of local scales allows) scale stay as they are. nullptr makes it a root.
  void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
  const std::vector<SceneObject*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  SceneObject* Child(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsDescendantOf(const SceneObject& ancestor) const;
  // A descendant by a path of child names ("Head/Sensors"); nullptr when there is none.
  SceneObject* FindChild(std::string_view path) const;
  // The path of names from the root down to this object ("Level/Snake/Head").
  std::string Path() const;
  // The same written over `out`, reusing its storage: for callers that ask every frame.
  void WritePath(std::string& out) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Changes whenever a component is added to the object or removed from it, so that what is
  // learnt from the list can be kept until then.
  unsigned ComponentsVersion() const { return _componentsVersion; }

  // The first component of class T (or deriving from or implementing T) on this object.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* typed = ComponentAs<T>(c.get()); typed != nullptr && !c->_destroyRequested) return typed;
    return nullptr;
  }

  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (auto* typed = ComponentAs<T>(c.get()); typed != nullptr && !c->_destroyRequested) out.push_back(typed);
  }

  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (SceneObject* child : _children)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (SceneObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
  }

  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->_parent)
      if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
  }

 private:
  friend class World;
  SceneObject(World& world, std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);

  World& _world;
  std::string _name;
  Transform _transform{*this};
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  bool _retireRequested = false;  // World::Retire: switched off and kept, not removed
  bool _removed = false;  // destruction has taken effect; memory goes at the end of the flush
  std::size_t _slot = 0;  // index in the world's object list
  SceneObject* _parent = nullptr;
  std::vector<SceneObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  unsigned _componentsVersion = 0;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AttachComponent(std::move(component));
  return ref;
}

template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}

}  // namespace engine::core
