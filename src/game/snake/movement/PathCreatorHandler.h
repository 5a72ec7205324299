#pragma once

#include <cstdint>

#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/paths/PathComponent.h"

namespace game::snake::movement {

// Steers an enemy snake along a path laid out in the level: forward at full input, sideways
// towards the path's point a little ahead, and not at all near the path's end.
class PathCreatorHandler : public engine::core::Component {
 public:
  // Distance from the path's last point (world units) at which steering stops.
  static constexpr float DISTANCE_EPSILON = 0.2f;
  // Bound of the sideways input per frame, as a share of the road width.
  static constexpr float MAX_SIDEWAYS_INPUT = 0.01f;

  PathCreatorHandler() = default;
  explicit PathCreatorHandler(engine::paths::PathComponent& path) : pathCreator(&path) {}

  static void DescribeFields(engine::assets::FieldList<PathCreatorHandler>& fields);

  // (sideways share of the road width, height difference, 1) towards the point a look-ahead
  // past the closest point of the path, or zero within DISTANCE_EPSILON of the path's end.
  // `roadWidth` must not be 0.
  common::Vec3 GetInputVector(const common::Vec3& currentPosition, float deltaTime, float roadWidth) const;

  // The path followed; set in the level.
  engine::core::Handle<engine::paths::PathComponent> pathCreator;

 private:
  // The last answer and what it was worked out from: a snake waiting in place asks the same
  // question every frame.
  struct LastAnswer {
    const engine::paths::VertexPath* path = nullptr;
    std::uint64_t revision = 0;
    common::Vec3 position;
    float deltaTime = 0.0f;
    float roadWidth = 0.0f;
    common::Vec3 input;
  };

  bool IsLastQuestion(const engine::paths::VertexPath& path, const common::Vec3& position, float deltaTime,
                      float roadWidth) const;
  common::Vec3 WorkOutInput(const engine::paths::VertexPath& path, const common::Vec3& currentPosition,
                            float deltaTime, float roadWidth) const;

  // Look-ahead along the path, world units per second.
  float _speed = 1.0f;
  mutable LastAnswer _last;
};

}  // namespace game::snake::movement
