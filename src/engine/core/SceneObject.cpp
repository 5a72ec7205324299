/*
 * Keeps an object's place in the scene tree and the state derived from it: the effective active
 * flag, the sibling order and the name path. Parent and child links are raw pointers, and objects
 * without a parent sit in the world's root list instead. Changes of the active flag run down the
 * tree and stop where nothing changes, while path and ancestry questions walk up the parent links.
 * Placement is left to the transform, which has to be told when the parent changes.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine::core {

SceneObject::SceneObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

void SceneObject::SetName(std::string name) {
  _name = std::move(name);
  ++_world._namingVersion;
}

SceneObject::~SceneObject() = default;

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner is set and the component listed before the world registers it, so registration sees
  // it fully attached.
  ref._object = this;
  _components.push_back(std::move(component));
  ++_componentsVersion;
  _world.RegisterComponent(ref);
}

void SceneObject::SetLayer(int layer) {
  if (layer == _layer) return;
  _layer = layer;
  // A layer is no part of the placement, so the watchers are told directly and the transform stays
  // clean.
  _transform.NotifyWatchers();
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy(_parent == nullptr || _parent->_activeInHierarchy);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && _activeSelf;
  // Descendants depend on this object only through this value, so an unchanged result ends the
  // walk. Switching on a child of an inactive parent stops here: it was false and stays false.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  for (std::size_t i = 0; i < _components.size(); ++i) _world.UpdateSwitch(*_components[i]);
  for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActiveInHierarchy(now);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
  // Hanging an object under itself or a descendant would close a loop, and the walks up the parent
  // links would never end.
  if (parent == _parent || parent == this || (parent != nullptr && parent->IsDescendantOf(*this))) return;
  // Read before detaching, because these values are computed through the old parent.
  const common::Vec3 worldPosition = _transform.Position();
  const common::Quat worldRotation = _transform.Rotation();
  const common::Vec3 worldScale = _transform.LossyScale();

  _world.DetachFromParent(*this);
  _parent = parent;
  ++_world._namingVersion;
  if (parent != nullptr) {
    parent->_children.push_back(this);
  } else {
    _world._roots.push_back(this);
  }

  if (keepWorldPlacement) {
    common::Vec3 localPosition = worldPosition;
    common::Quat localRotation = worldRotation;
    common::Vec3 localScale = worldScale;
    if (parent != nullptr) {
      const Transform& p = parent->GetTransform();
      localPosition = p.InverseTransformPoint(worldPosition);
      localRotation = p.Rotation().Inverse() * worldRotation;
      const common::Vec3 ps = p.LossyScale();
      // The parent's scale is divided out per axis: world scale 6 under a parent scale of 2 gives
      // local 3. A parent axis of zero gives 0 instead of a division by zero.
      localScale = {ps.x != 0.0f ? worldScale.x / ps.x : 0.0f, ps.y != 0.0f ? worldScale.y / ps.y : 0.0f,
                    ps.z != 0.0f ? worldScale.z / ps.z : 0.0f};
    }
    _transform.SetLocalPlacement(localPosition, localRotation, localScale);
  } else {
    // The local values stay, but the cached world values came from the old parent and must be
    // recomputed.
    _transform.MarkDirty();
  }
  RefreshActiveInHierarchy(parent == nullptr || parent->_activeInHierarchy);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return _children[static_cast<std::size_t>(index)];
}

int SceneObject::SiblingIndex() const {
  const auto& siblings = _parent != nullptr ? _parent->_children : _world.RootObjects();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = _parent != nullptr ? _parent->_children : _world._roots;
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // Clamped after the erase, so the last valid index is the count of the other siblings. In A, B,
  // C, moving A to 2 or to 9 gives B, C, A.
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = _parent; o != nullptr; o = o->_parent)
    if (o == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  // An empty path returns this object. Among children of the same name the first one not being
  // destroyed is taken, with no return to a later one if the rest of the path fails there.
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const SceneObject* child : current->_children)
      if (child->_name == name && !child->_destroyRequested) {
        next = child;
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

void SceneObject::WritePath(std::string& out) const {
  // Sized once, then filled from the end: no appending name by name.
  std::size_t length = _name.size();
  for (const SceneObject* o = _parent; o != nullptr; o = o->_parent) length += o->_name.size() + 1;
  out.resize(length);
  std::size_t end = length;
  // For "Level/Snake/Head" the length is 16: Head goes to 12, a slash to 11, Snake to 6, a slash
  // to 5 and Level to 0.
  for (const SceneObject* o = this;; o = o->_parent) {
    end -= o->_name.size();
    o->_name.copy(out.data() + end, o->_name.size());
    if (o->_parent == nullptr) break;
    out[--end] = '/';
  }
}

}  // namespace engine::core
