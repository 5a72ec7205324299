/*
 * Turns a head position into steering input by finding the closest point on the path, looking a
 * little further along, and comparing the two positions. The last answer is kept with its
 * arguments, so a repeated question skips the path search.
 */
#include "game/snake/movement/PathCreatorHandler.h"

#include "common/BitwiseEqual.h"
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
  if (IsLastQuestion(path, currentPosition, deltaTime, roadWidth)) return _last.input;
  const Vec3 input = WorkOutInput(path, currentPosition, deltaTime, roadWidth);
  // The revision is stored beside the address because a path changed in place keeps its address.
  _last = {&path, path.Revision(), currentPosition, deltaTime, roadWidth, input};
  return input;
}

// Bit for bit the same arguments on the same, unchanged path: the answer can only be the same.
bool PathCreatorHandler::IsLastQuestion(const engine::paths::VertexPath& path, const Vec3& position, float deltaTime,
                                        float roadWidth) const {
  return _last.path == &path && _last.revision == path.Revision() && common::BitwiseEqual(_last.position, position) &&
         common::BitwiseEqual(_last.deltaTime, deltaTime) && common::BitwiseEqual(_last.roadWidth, roadWidth);
}

Vec3 PathCreatorHandler::WorkOutInput(const engine::paths::VertexPath& path, const Vec3& currentPosition,
                                      float deltaTime, float roadWidth) const {
  const float distance = path.GetClosestDistanceAlongPath(currentPosition);
  const Vec3 ahead = path.GetPointAtDistance(distance + _speed * deltaTime, engine::paths::EndOfPath::Loop);
  const Vec3 last = path.GetPoint(path.NumPoints() - 1);
  // Measured from the looked-ahead point, not the snake, so a snake well off to the side stops
  // here too.
  if (common::Distance(ahead, last) <= DISTANCE_EPSILON) return Vec3::Zero();
  // On a road 5 wide, a point 0.2 to the side gives 0.04, cut to 0.01, so a large offset is closed
  // over several frames.
  const float sideways = common::Clamp((ahead.x - currentPosition.x) / roadWidth, -MAX_SIDEWAYS_INPUT, MAX_SIDEWAYS_INPUT);
  return {sideways, ahead.y - currentPosition.y, 1.0f};
}

}  // namespace game::snake::movement
