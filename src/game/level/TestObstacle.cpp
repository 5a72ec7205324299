/*
 * Moves the object between two points with one looping sequence, built on the first frame, and
 * raises OnWork with a ground rectangle at each arrival at the lower point.
 */
#include "game/level/TestObstacle.h"

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::level {

using common::Vec3;

void TestObstacle::DescribeFields(engine::assets::FieldList<TestObstacle>& fields) {
  fields.Field("_time", &TestObstacle::_time)
      .Field("_upPoint", &TestObstacle::_upPoint)
      .Field("_downPoint", &TestObstacle::_downPoint)
      .Field("_rectOrigin", &TestObstacle::_rectOrigin)
      .Field("_rectSize", &TestObstacle::_rectSize);
}

void TestObstacle::OnFirstFrame() {
  engine::core::Transform& own = GetTransform();
  // Both points are copied once here, so moving the point objects later does not change the
  // stroke.
  const Vec3 up = _upPoint->GetTransform().Position();
  const Vec3 down = _downPoint->GetTransform().Position();
  own.SetPosition(up);
  auto& tweens = GetWorld().System<engine::tween::TweenSystem>();
  _sequence = tweens.NewSequence();
  // Each leg takes half of _time: with 2 seconds, one down, the report, one up.
  _sequence.Append(tweens.MoveWorld(own, down, _time * 0.5f))
      .AppendCall([this] { CheckRect(); })
      .Append(tweens.MoveWorld(own, up, _time * 0.5f))
      .SetLoops(-1)
      .SetLink(*this);  // its callback reaches into this component
}

void TestObstacle::CheckRect() {
  const Vec3 origin = _rectOrigin->GetTransform().Position();
  const engine::core::Transform& own = GetTransform();
  GroundRect rect;
  rect.x = origin.x;
  rect.y = origin.z;
  // The dot product keeps the signed world x share: turned 60 degrees about y, a width of 2
  // becomes 1.
  rect.width = common::Dot(own.Right() * _rectSize.x, Vec3::Right());
  rect.height = common::Dot(own.Forward() * _rectSize.y, Vec3::Forward());
  OnWork.Raise(rect);
}

}  // namespace game::level
