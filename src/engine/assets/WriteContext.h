#pragma once

#include <string>
#include <typeindex>

namespace engine::core {
class SceneObject;
class Tracked;
}  // namespace engine::core

namespace engine::assets {

class TypeRegistry;
class IAssetLoader;
class EnumType;
class LayerNames;

// What writing fields back to JSON needs: the types (enum and class names), the object the
// written references are relative to, and the store that knows where assets came from.
class WriteContext {
 public:
  WriteContext(const TypeRegistry& registry, const core::SceneObject* root = nullptr,
               const IAssetLoader* assets = nullptr);

  const TypeRegistry& Registry() const { return _registry; }
  const EnumType* FindEnum(std::type_index type) const;
  const LayerNames& Layers() const;
  // "Head/Sensors", "Head#Gate", "." for the root; empty when the target is absent or lies
  // outside the root's tree (such a reference cannot be written and reads back as empty).
  std::string ReferencePathOf(const core::Tracked* target) const;
  // The resource path of a loaded asset; empty when unknown.
  std::string AssetPathOf(const void* asset) const;

 private:
  const TypeRegistry& _registry;
  const core::SceneObject* _root;
  const IAssetLoader* _assets;
};

}  // namespace engine::assets
