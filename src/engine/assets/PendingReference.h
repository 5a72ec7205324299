#pragma once

#include <functional>
#include <string>

namespace engine::core {
class Component;
class Tracked;
}  // namespace engine::core

namespace engine::assets {

// A reference field read from a template, waiting until every object and component of the
// template exists. `path` is as written: "Head/Sensors" names an object, "Head#Gate" a
// component on it, "." or "#Gate" the root of the template file the field was written in
// (the reference's scope).
struct PendingReference {
  std::string path;
  std::string file;
  std::string jsonPath;
  int scope = 0;
  const void* slotOwner = nullptr;  // the component and field the reference was read into
  std::string slotField;
  bool wantsObject = false;          // a scene object rather than a component
  std::string targetKind;            // for messages: what the field holds
  std::function<bool(const core::Component&)> accepts;
  std::function<void(core::Tracked*)> assign;
};

}  // namespace engine::assets
