#include "game/snake/movement/PathCreatorHandler.h"

#include "common/MathRules.h"
#include "engine/assets/Reflection.h"
#include "engine/paths/EndOfPath.h"

namespace game::snake::movement {

using common::Vec3;

void PathCreatorHandler::DescribeFields(engine::assets::FieldList<PathCreatorHandler>& fields) {
  fields.Field("pathCreator", &PathCreatorHandler::pathCreator);
}

Vec3 PathCreatorHandler::GetInputVector(const Vec3& currentPosition, float deltaTime, float roadWidth) const {
  const engine::paths::VertexPath& path = pathCreator->Path();
  const float distance = path.GetClosestDistanceAlongPath(currentPosition);
  const Vec3 ahead = path.GetPointAtDistance(distance + _speed * deltaTime, engine::paths::EndOfPath::Loop);
  const Vec3 last = path.GetPoint(path.NumPoints() - 1);
  if (common::Distance(ahead, last) <= DISTANCE_EPSILON) return Vec3::Zero();
  const float sideways = common::Clamp((ahead.x - currentPosition.x) / roadWidth, -MAX_SIDEWAYS_INPUT, MAX_SIDEWAYS_INPUT);
  return {sideways, ahead.y - currentPosition.y, 1.0f};
}

}  // namespace game::snake::movement
