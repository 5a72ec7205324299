#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TemplateNode.h"

namespace engine::assets {

struct PendingReference;
class TypeRegistry;

// "Head/Sensors#SnakeTriggers" split into the object path ("Head/Sensors"; "" or "." for the
// root) and the component class name ("SnakeTriggers"; empty for "the first fitting one").
struct ReferencePath {
  std::string objectPath;
  std::string component;

  static ReferencePath Parse(std::string_view text);

  // The node at `path` below `from` (the first child of each name, as SceneObject::FindChild);
  // -1 when there is none.
  static int FindNode(const std::vector<TemplateNode>& nodes, int from, std::string_view path);

  // Where a pending reference points in a template's nodes: `node`, and `component` (-1 for an
  // object). False with `problem` set when it does not resolve.
  static bool Resolve(const std::vector<TemplateNode>& nodes, const TypeRegistry& registry,
                      const PendingReference& reference, int& node, int& component, std::string& problem);
};

}  // namespace engine::assets
