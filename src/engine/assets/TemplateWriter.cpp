/*
 * Turns a live object and its descendants into JSON with the keys TemplateParser reads.
 * WriteObject recurses with the same root, so every object's context is built against the whole
 * tree. Nested instances come out as plain objects, since no "template" key is written.
 */
#include "engine/assets/TemplateWriter.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/WriteContext.h"

namespace engine::assets {

nlohmann::json TemplateWriter::Write(const core::SceneObject& root) const { return WriteObject(root, root); }

nlohmann::json TemplateWriter::WriteObject(const core::SceneObject& object, const core::SceneObject& root) const {
  WriteContext context(_registry, &root, _assets);
  const core::Transform& transform = object.GetTransform();
  nlohmann::json entry = {{"name", object.Name()}};
  // Left out when it equals what the parser assumes for an absent key: active, layer 0, and
  // enabled for components.
  if (!object.ActiveSelf()) entry["active"] = false;
  if (object.Layer() != 0) entry["layer"] = LayerIndexCodec::Write(object.Layer(), context);
  entry["position"] = FieldCodec<common::Vec3>::Write(transform.LocalPosition(), context);
  entry["rotation"] = FieldCodec<common::Quat>::Write(transform.LocalRotation(), context);
  entry["scale"] = FieldCodec<common::Vec3>::Write(transform.LocalScale(), context);
  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : object.Components()) {
    const ComponentType* type = _registry.ComponentTypeOf(*component);
    // A component whose class the registry has no type for is dropped without a message.
    if (type == nullptr || component->IsBeingDestroyed()) continue;
    nlohmann::json written = {{"type", type->Name()}};
    if (!component->Enabled()) written["enabled"] = false;
    written["fields"] = WriteFieldsTo(type->Fields(), type->FieldOwner(*component), context);
    components.push_back(std::move(written));
  }
  if (!components.empty()) entry["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const core::SceneObject* child : object.Children())
    if (!child->IsBeingDestroyed()) children.push_back(WriteObject(*child, root));
  // A leaf gets no "children" key, which the parser reads as having none.
  if (!children.empty()) entry["children"] = std::move(children);
  return entry;
}

}  // namespace engine::assets
