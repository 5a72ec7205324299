#pragma once

#include <memory>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine::render {

class MeshHolder;

// Draws the mesh of the MeshHolder on the same object with a material. While switched on it
// takes part in the visibility test of every frame; IsVisible() is the latest result, and
// listeners on the object (IVisibilityListener) hear when it changes.
class MeshDrawer : public core::Component {
 public:
  MeshDrawer() = default;
  explicit MeshDrawer(std::shared_ptr<const Material> material) : _material(std::move(material)) {}

  // "material": the resource path of a material asset.
  static void DescribeFields(assets::FieldList<MeshDrawer>& f);

  const std::shared_ptr<const Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<const Material> material) { _material = std::move(material); }

  // Seen by at least one camera at the last visibility test.
  bool IsVisible() const { return _visible; }

  // The holder on the same object, or nullptr (it may be added after the drawer).
  MeshHolder* Holder() const;
  // The drawn mesh's bounds in world space; false when there is no mesh to draw.
  bool WorldBounds(Bounds& out) const;

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  friend class VisibilitySystem;

  std::shared_ptr<const Material> _material;
  mutable core::Handle<MeshHolder> _holder;
  bool _visible = false;
};

}  // namespace engine::render
