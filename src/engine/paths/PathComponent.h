#pragma once

#include <vector>

#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/paths/VertexPath.h"

namespace engine::paths {

// A path laid out in a level: its points are authored in the object's local space, and
// Path() gives them in world space, following the object when it moves.
class PathComponent : public core::Component {
 public:
  PathComponent() = default;
  explicit PathComponent(std::vector<common::Vec3> localPoints) : _points(std::move(localPoints)) {}

  // "points": [[x, y, z], ...] in the object's local space.
  static void DescribeFields(assets::FieldList<PathComponent>& f);

  const std::vector<common::Vec3>& LocalPoints() const { return _points; }
  void SetLocalPoints(std::vector<common::Vec3> localPoints);

  // The world-space path, brought up to date with the object's placement.
  const VertexPath& Path() const;

 private:
  std::vector<common::Vec3> _points;
  mutable VertexPath _path;
  mutable unsigned _builtForVersion = 0;
  mutable bool _built = false;
};

}  // namespace engine::paths
