/*
 * Turns pointers held by live objects into text that a written file can hold. References become
 * paths relative to the root given at construction, assets become the path their loader reports,
 * and enum and layer lookups pass to the registry. A reference that cannot be expressed yields an
 * empty string, not an error.
 */
#include "engine/assets/WriteContext.h"

#include "engine/assets/IAssetLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine::assets {

WriteContext::WriteContext(const TypeRegistry& registry, const core::SceneObject* root, const IAssetLoader* assets)
    : _registry(registry), _root(root), _assets(assets) {}

const EnumType* WriteContext::FindEnum(std::type_index type) const { return _registry.FindEnum(type); }

const LayerNames& WriteContext::Layers() const { return _registry.Layers(); }

namespace {

// The path of names from `root` down to `object`, "." for the root itself; empty when the
// object is not inside root's tree.
std::string RelativePath(const core::SceneObject& root, const core::SceneObject& object) {
  if (&object == &root) return ".";
  std::string path;
  for (const core::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    // Reaching the root ends the walk without adding its name: for Sensors under Head the path
    // grows from "Sensors" to "Head/Sensors" and is returned.
    if (o == &root) return path;
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  }
  return {};
}

}  // namespace

std::string WriteContext::ReferencePathOf(const core::Tracked* target) const {
  if (target == nullptr || _root == nullptr) return {};
  if (const auto* object = dynamic_cast<const core::SceneObject*>(target)) return RelativePath(*_root, *object);
  const auto* component = dynamic_cast<const core::Component*>(target);
  if (component == nullptr) return {};
  const ComponentType* type = _registry.ComponentTypeOf(*component);
  if (type == nullptr) return {};
  const std::string objectPath = RelativePath(*_root, component->Object());
  // Empty means outside the tree and must be told apart from ".", the root itself: a Gate on the
  // root is written "#Gate", one on Head "Head#Gate".
  if (objectPath.empty()) return {};
  return (objectPath == "." ? std::string() : objectPath) + "#" + type->Name();
}

std::string WriteContext::AssetPathOf(const void* asset) const {
  return _assets != nullptr && asset != nullptr ? _assets->PathOf(asset) : std::string();
}

}  // namespace engine::assets
