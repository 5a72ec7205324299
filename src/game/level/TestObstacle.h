#pragma once

#include "common/Event.h"
#include "common/Vec2.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"

namespace game::level {

// A rectangle on the ground plane: x and y are world x and z of a corner.
struct GroundRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// A test obstacle that strokes down and up between two points forever and reports a ground
// rectangle at the bottom of every stroke.
class TestObstacle : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<TestObstacle>& fields);

  common::Event<const GroundRect&> OnWork;

  // Editor-set.
  float _time = 0.0f;  // seconds for one down-and-up cycle
  engine::core::Handle<engine::core::SceneObject> _upPoint;
  engine::core::Handle<engine::core::SceneObject> _downPoint;
  engine::core::Handle<engine::core::SceneObject> _rectOrigin;
  common::Vec2 _rectSize{2.0f, 0.1f};

 protected:
  void OnFirstFrame() override;

 private:
  void CheckRect();

  engine::tween::Sequence _sequence;
};

}  // namespace game::level
