#include "engine/assets/Template.h"

#include <algorithm>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/ReferencePath.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::assets {

namespace {

// Applies the field layers of one component, in order, recording its references.
void ReadLayers(const TemplateComponent& entry, core::Component& component, ReadContext& context) {
  void* owner = entry.type->FieldOwner(component);
  for (const auto& layer : entry.layers) {
    context.SetLocation(layer.file, layer.jsonPath);
    context.SetReferenceScope(layer.scope);
    context.BeginOwner(owner);
    ReadFieldsFrom(entry.type->Fields(), owner, *layer.fields, context, entry.type->Name());
  }
}

// A required field is judged on the last layer that sets it, and reported where that layer
// (or, when none sets it, the component itself) is written.
void CheckRequired(const TemplateComponent& entry, ReadContext& context) {
  const auto& fields = entry.type->Fields();
  if (std::none_of(fields.begin(), fields.end(), [](const FieldInfo& field) { return field.required; })) return;
  const std::string* file = &entry.file.Text();
  const std::string* path = &entry.jsonPath.Text();
  for (const auto& field : fields) {
    if (!field.required) continue;
    for (const auto& layer : entry.layers)
      if (layer.fields->contains(field.name)) {
        file = &layer.file.Text();
        path = &layer.jsonPath.Text();
      }
  }
  if (file->empty()) return;  // built in code, not read from a file
  std::vector<const nlohmann::json*> layers;
  for (const auto& layer : entry.layers) layers.push_back(layer.fields.get());
  context.SetLocation(*file, *path);
  CheckRequiredFields(entry.type->Fields(), layers, context, entry.type->Name());
}

// Keeps what checking `entry` added to `context` for the templates that copy it; a
// component that had problems is never copied (its template does not load).
void Remember(const TemplateComponent& entry, ReadContext& context, std::size_t warningsBefore,
              std::size_t referencesBefore, std::size_t errorsBefore) {
  if (context.Errors().size() != errorsBefore) {
    entry.checked.reset();
    return;
  }
  auto checked = std::make_shared<CheckedComponent>();
  checked->warnings.assign(context.Warnings().begin() + static_cast<std::ptrdiff_t>(warningsBefore),
                           context.Warnings().end());
  const auto& references = context.References();
  for (std::size_t i = referencesBefore; i < references.size(); ++i) {
    checked->references.push_back(references[i]);
    checked->references.back().assign = nullptr;     // its target was the detached component
    checked->references.back().slotOwner = nullptr;  // no later layer replaces it
  }
  entry.checked = std::move(checked);
  entry.checkedOffset = 0;
}

// Resolves the references read into `context` against the nodes; each resolved one is
// handed to `assign` with its node and component index.
template <class Assign>
void ResolveReferences(const std::vector<TemplateNode>& nodes, const TypeRegistry& registry, ReadContext& context,
                       std::vector<AssetError>& errors, Assign&& assign) {
  for (const auto& reference : context.References()) {
    int node = -1;
    int component = -1;
    std::string problem;
    if (ReferencePath::Resolve(nodes, registry, reference, node, component, problem)) {
      assign(reference, node, component);
    } else {
      errors.push_back({reference.file, reference.jsonPath, problem});
    }
  }
}

}  // namespace

Template::Template(std::string path, std::vector<TemplateNode> nodes, std::shared_ptr<const TypeRegistry> registry,
                   std::weak_ptr<ResourceStore> store)
    : _path(std::move(path)), _nodes(std::move(nodes)), _registry(std::move(registry)), _store(std::move(store)) {}

std::vector<AssetError> Template::Check(std::vector<AssetError>* warnings) const {
  const std::shared_ptr<ResourceStore> store = _store.lock();
  ReadContext context(*_registry, store.get(), _path + ".json");
  context.AllowReferences(0);
  std::vector<std::unique_ptr<core::Component>> detached;
  for (const auto& node : _nodes)
    for (const auto& entry : node.components) {
      // After a problem, a fresh read skips the checks of whole owners (and their warnings).
      if (entry.checked != nullptr && !context.HasErrors()) {
        // A replay adds no error, and what the entry keeps, moved by its offset, is what
        // remembering the replay would keep.
        context.Replay(*entry.checked, entry.checkedOffset);
        continue;
      }
      const std::size_t warningsBefore = context.Warnings().size();
      const std::size_t referencesBefore = context.References().size();
      const std::size_t errorsBefore = context.Errors().size();
      detached.push_back(entry.type->CreateDetached());
      ReadLayers(entry, *detached.back(), context);
      CheckRequired(entry, context);
      Remember(entry, context, warningsBefore, referencesBefore, errorsBefore);
    }
  if (warnings != nullptr) warnings->insert(warnings->end(), context.Warnings().begin(), context.Warnings().end());
  std::vector<AssetError> errors = context.Errors();
  ResolveReferences(_nodes, *_registry, context, errors, [](const PendingReference&, int, int) {});
  return errors;
}

core::SceneObject* Template::Instantiate(core::World& world, core::SceneObject* parent) const {
  std::vector<AssetError> errors;
  core::SceneObject* root = TryInstantiate(world, parent, errors);
  for (const auto& error : errors) core::Log::Error(error.Message());
  return root;
}

core::SceneObject* Template::TryInstantiate(core::World& world, core::SceneObject* parent,
                                            std::vector<AssetError>& errors) const {
  const std::shared_ptr<ResourceStore> store = _store.lock();
  // Callbacks wait until the batch closes, after every field and reference is set.
  core::World::CreationBatch batch(world);
  std::vector<core::SceneObject*> objects(_nodes.size(), nullptr);
  std::vector<std::vector<core::Component*>> components(_nodes.size());
  ReadContext context(*_registry, store.get(), _path + ".json");
  context.AllowReferences(0);
  try {
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
      const TemplateNode& node = _nodes[i];
      core::SceneObject& object =
          world.CreateObject(node.name, node.parent < 0 ? parent : objects[static_cast<std::size_t>(node.parent)]);
      objects[i] = &object;
      object.SetLayer(node.layer);
      object.SetActive(node.active);
      object.GetTransform().SetLocalPlacement(node.position, node.rotation, node.scale);
      for (const auto& entry : node.components) {
        core::Component& component = entry.type->AddTo(object);
        component.SetEnabled(entry.enabled);
        components[i].push_back(&component);
        ReadLayers(entry, component, context);
      }
    }
  } catch (const std::exception& e) {
    context.Fail(std::string("building the template failed: ") + e.what());
  }
  errors.insert(errors.end(), context.Errors().begin(), context.Errors().end());
  if (errors.empty()) {
    ResolveReferences(_nodes, *_registry, context, errors, [&](const PendingReference& reference, int node, int component) {
      core::Tracked* target = component < 0 ? static_cast<core::Tracked*>(objects[static_cast<std::size_t>(node)])
                                            : components[static_cast<std::size_t>(node)][static_cast<std::size_t>(component)];
      reference.assign(target);
    });
  }
  if (errors.empty()) return objects.front();
  // Only reachable when an asset changed or went away since the template was checked: the
  // half-built tree goes before any of its components got a callback.
  if (objects.front() != nullptr) world.Destroy(*objects.front());
  return nullptr;
}

}  // namespace engine::assets
