#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/assets/PendingReference.h"
#include "engine/assets/SharedText.h"

#include "common/Quat.h"
#include "common/Vec3.h"

namespace engine::assets {

class ComponentType;

// What checking one component of a loaded template found besides its errors (it had none,
// or the template would not have loaded): the warnings and the references its fields read,
// with scopes counted from that template's root.
struct CheckedComponent {
  std::vector<AssetError> warnings;
  std::vector<PendingReference> references;  // without their assignment: nothing to assign to
};

// One set of field values for a component, as written in one place: the template's own
// "fields", or an "overrides" entry of a template that includes it. Layers apply in order.
// The values are shared: a template placed many times hands each copy the same ones.
struct FieldLayer {
  std::shared_ptr<const nlohmann::json> fields;
  SharedText file;      // for messages, "Templates/Gate.json"
  SharedText jsonPath;  // of `fields` in that file
  int scope = 0;         // node index of that file's root: where its references start
};

struct TemplateComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldLayer> layers;
  SharedText file;  // where the component is declared, for messages
  SharedText jsonPath;
  // Set by the check of the template that holds it: a copy placed in another template, while
  // no layer of the including file is added, reads to exactly what it read there, so that
  // template's check replays it (references moved by `checkedOffset`) instead of reading it.
  mutable std::shared_ptr<const CheckedComponent> checked;
  mutable int checkedOffset = 0;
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
