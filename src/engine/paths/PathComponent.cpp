/*
 * Keeps the points in local space and builds the path from them on demand, with the transform
 * applied.
 */
#include "engine/paths/PathComponent.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"

namespace engine::paths {

void PathComponent::DescribeFields(assets::FieldList<PathComponent>& f) { f.Field("points", &PathComponent::_points); }

void PathComponent::SetLocalPoints(std::vector<common::Vec3> localPoints) {
  _points = std::move(localPoints);
  _built = false;
}

const VertexPath& PathComponent::Path() const {
  const core::Transform& transform = GetTransform();
  const unsigned version = transform.Version();
  // Rebuilds after new points or a changed transform version; otherwise repeated calls return the
  // stored path as it is.
  if (!_built || version != _builtForVersion) {
    _path.SetPoints(_points, transform.LocalToWorld());
    _builtForVersion = version;
    _built = true;
  }
  return _path;
}

}  // namespace engine::paths
