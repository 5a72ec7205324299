#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/render/IVisibilityListener.h"

namespace game::level {

// Keeps an object's collider switched on only while some camera sees the object, so that
// nothing out of view can be touched. Until the first notice the collider stays as authored.
class InteractionsEnabler : public engine::core::Component, public engine::render::IVisibilityListener {
 public:
  static void DescribeFields(engine::assets::FieldList<InteractionsEnabler>& fields);

  engine::core::Handle<engine::physics::Collider> _collider;  // editor-set

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace game::level
