/*
 * Turns the text of a reference into a node index and, for a component field, the index of a
 * component on that node. Resolve splits the text with Parse, walks child names with FindNode and
 * then tests the prototypes of the component types, so it works on template nodes before any live
 * object exists. A failure is described in `problem`.
 */
#include "engine/assets/ReferencePath.h"

#include "engine/assets/ComponentType.h"
#include "engine/assets/NameSuggester.h"
#include "engine/assets/PendingReference.h"
#include "engine/assets/TypeRegistry.h"

namespace engine::assets {

ReferencePath ReferencePath::Parse(std::string_view text) {
  ReferencePath parsed;
  // Without a '#', find gives npos, so the substr below takes the whole text and the component
  // stays empty. "#Gate" gives an empty object path and "Gate"; "Head#" gives the same result as
  // "Head".
  const auto hash = text.find('#');
  parsed.objectPath = std::string(text.substr(0, hash));
  if (hash != std::string_view::npos) parsed.component = std::string(text.substr(hash + 1));
  if (parsed.objectPath == ".") parsed.objectPath.clear();
  return parsed;
}

int ReferencePath::FindNode(const std::vector<TemplateNode>& nodes, int from, std::string_view path) {
  if (path == ".") path = {};
  int current = from;
  // One name is consumed per round, and an empty path returns `from` itself. "Head/" ends at Head,
  // while "Head//Eye" looks for a child with an empty name below Head.
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    int next = -1;
    for (int child : nodes[current].children)
      if (nodes[child].name == name) {
        next = child;
        break;
      }
    if (next < 0) return -1;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current;
}

bool ReferencePath::Resolve(const std::vector<TemplateNode>& nodes, const TypeRegistry& registry,
                            const PendingReference& reference, int& node, int& component, std::string& problem) {
  const ReferencePath parsed = Parse(reference.path);
  node = FindNode(nodes, reference.scope, parsed.objectPath);
  // Set before the first return, so -1 also stands for an object reference and for a failure.
  component = -1;
  if (node < 0) {
    problem = "the reference \"" + reference.path + "\" does not resolve: there is no object \"" + parsed.objectPath +
              "\" in the template";
    return false;
  }
  if (reference.wantsObject) {
    if (!parsed.component.empty()) {
      problem = "the reference \"" + reference.path + "\" names a component, but the field holds an object";
      return false;
    }
    return true;
  }
  const ComponentType* named = nullptr;
  if (!parsed.component.empty()) {
    named = registry.FindComponent(parsed.component);
    if (named == nullptr) {
      problem = "the reference \"" + reference.path + "\" names an unknown component \"" + parsed.component + "\"" +
                NameSuggester::Hint(parsed.component, registry.ComponentNames());
      return false;
    }
  }
  const auto& components = nodes[node].components;
  bool namedFound = false;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const core::Component* prototype = components[i].type->Prototype();
    if (prototype == nullptr) continue;
    // A class test rather than a comparison of names, so a registered interface can be named too.
    if (named != nullptr && !named->IsInstance(*prototype)) continue;
    // Set before the field's own test, so the message below can tell a missing component from one
    // of the wrong kind.
    namedFound = true;
    if (!reference.accepts(*prototype)) continue;
    component = static_cast<int>(i);
    return true;
  }
  const std::string where = parsed.objectPath.empty() ? "the root" : "\"" + parsed.objectPath + "\"";
  problem = "the reference \"" + reference.path + "\" does not resolve: " + where + " has no ";
  if (named != nullptr && !namedFound) {
    problem += named->Name() + " component";
  } else {
    problem += (named != nullptr ? named->Name() + " component" : std::string("component")) + " usable as " +
               reference.targetKind;
  }
  return false;
}

}  // namespace engine::assets
