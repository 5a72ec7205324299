#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Quat.h"
#include "common/Vec3.h"

namespace engine::assets {

class ComponentType;

// One set of field values for a component, as written in one place: the template's own
// "fields", or an "overrides" entry of a template that includes it. Layers apply in order.
// The values are shared: a template placed many times hands each copy the same ones.
struct FieldLayer {
  std::shared_ptr<const nlohmann::json> fields;
  std::string file;      // for messages, "Templates/Gate.json"
  std::string jsonPath;  // of `fields` in that file
  int scope = 0;         // node index of that file's root: where its references start
};

struct TemplateComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldLayer> layers;
  std::string file;      // where the component is declared, for messages
  std::string jsonPath;
};

// One object of a template, with nested template instances already expanded. Nodes are
// kept in pre-order (a parent before its children, subtrees contiguous); node 0 is the root.
struct TemplateNode {
  std::string name;
  bool active = true;
  int layer = 0;
  common::Vec3 position;
  common::Quat rotation;
  common::Vec3 scale = common::Vec3::One();
  int parent = -1;
  std::vector<int> children;
  std::vector<TemplateComponent> components;
};

}  // namespace engine::assets
