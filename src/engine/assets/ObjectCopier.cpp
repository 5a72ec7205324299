/*
 * Duplicates a live object tree in two passes. CopyTree creates the objects and components top
 * down, recording each source and its copy in the shared CopyContext and listing the component
 * pairs; Copy then goes through that list and copies the reflected fields, with the context at
 * hand to redirect references.
 */
#include "engine/assets/ObjectCopier.h"

#include <vector>

#include "engine/assets/CopyContext.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::assets {

namespace {

// Links a component made in the first pass to its source for the second. The pointers are
// borrowed; the world's objects keep ownership.
struct CopiedComponent {
  const ComponentType* type;
  const core::Component* source;
  core::Component* copy;
};

core::SceneObject& CopyTree(const TypeRegistry& registry, core::SceneObject& source, core::SceneObject* parent,
                            CopyContext& context, std::vector<CopiedComponent>& components) {
  core::SceneObject& copy = source.GetWorld().CreateObject(source.Name(), parent);
  context.Map(&source, &copy);
  copy.SetLayer(source.Layer());
  copy.SetActive(source.ActiveSelf());
  const core::Transform& from = source.GetTransform();
  copy.GetTransform().SetLocalPlacement(from.LocalPosition(), from.LocalRotation(), from.LocalScale());
  for (const auto& component : source.Components()) {
    if (component->IsBeingDestroyed()) continue;
    const ComponentType* type = registry.ComponentTypeOf(*component);
    // An abstract type is as unusable as an unknown one, since AddTo has to make an instance.
    if (type == nullptr || type->IsAbstract()) {
      core::Log::Warning("Copying \"" + source.Path() + "\": a component of an unregistered class (" +
                         typeid(*component).name() + ") is left out");
      continue;
    }
    core::Component& made = type->AddTo(copy);
    made.SetEnabled(component->Enabled());
    context.Map(component.get(), &made);
    components.push_back({type, component.get(), &made});
  }
  for (core::SceneObject* child : source.Children())
    if (!child->IsBeingDestroyed()) CopyTree(registry, *child, &copy, context, components);
  return copy;
}

}  // namespace

core::SceneObject& ObjectCopier::Copy(core::SceneObject& source, core::SceneObject* parent,
                                      bool keepWorldPlacement) const {
  // Declared first, so it is destroyed last: the batch stays open until the fields are copied.
  core::World::CreationBatch batch(source.GetWorld());
  CopyContext context;
  std::vector<CopiedComponent> components;
  core::SceneObject& copy = CopyTree(_registry, source, parent, context, components);
  if (keepWorldPlacement) {
    // This runs after CopyTree has set the local placement and replaces position and rotation
    // only. The scale stays the source's local scale, now relative to the new parent.
    copy.GetTransform().SetPositionAndRotation(source.GetTransform().Position(), source.GetTransform().Rotation());
  }
  // Every copy exists before fields are copied, so references remap to any of them.
  for (const auto& c : components) {
    CopyFields(c.type->Fields(), c.type->FieldOwner(*c.copy), c.type->FieldOwner(*c.source), context);
  }
  return copy;
}

}  // namespace engine::assets
