#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine::render {

class MeshHolder;
class VisibilitySystem;

// Draws the mesh of the MeshHolder on the same object with a material. While switched on it
// takes part in the visibility test of every frame; IsVisible() is the latest result, and
// listeners on the object (IVisibilityListener) hear when it changes. A drawer without
// listeners is tested when IsVisible() is first asked after a pass, against that pass's
// view volumes: a headless run, where nobody asks, does not place every moving drawer.
class MeshDrawer : public core::Component {
 public:
  MeshDrawer() = default;
  explicit MeshDrawer(std::shared_ptr<const Material> material) : _material(std::move(material)) {}

  // "material": the resource path of a material asset.
  static void DescribeFields(assets::FieldList<MeshDrawer>& f);

  const std::shared_ptr<const Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<const Material> material) { _material = std::move(material); }

  // Seen by at least one camera at the last visibility test.
  bool IsVisible() const;

  // The holder on the same object, or nullptr (it may be added after the drawer).
  MeshHolder* Holder() const;
  // The drawn mesh's bounds in world space; false when there is no mesh to draw.
  bool WorldBounds(Bounds& out) const;

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  friend class VisibilitySystem;

  // Whether a component of the object listens for visibility notices (kept until the
  // object's component list changes).
  bool HasListeners() const {
    return _listenersScannedAt == Object().ComponentsVersion() ? _hasListeners : ScanForListeners();
  }
  bool ScanForListeners() const;

  // The inputs and the answer of the drawer's last visibility test: the same view volumes
  // (by the system's serial), placement (by the transform's version) and mesh bounds give the
  // same answer, so a drawer that stood still under still cameras is not tested again.
  struct VisibilityMemo {
    std::uint64_t volumes = 0;  // 0: nothing remembered
    unsigned placement = 0;
    bool hasMesh = false;
    Bounds meshBounds;
    bool seen = false;
  };

  std::shared_ptr<const Material> _material;
  mutable core::Handle<MeshHolder> _holder;
  VisibilitySystem* _system = nullptr;  // while switched on
  mutable bool _visible = false;
  mutable std::uint64_t _testedInPass = 0;  // the pass `_visible` is the result of
  mutable bool _hasListeners = false;
  mutable unsigned _listenersScannedAt = ~0u;  // the object's ComponentsVersion then
  mutable VisibilityMemo _memo;
};

}  // namespace engine::render
