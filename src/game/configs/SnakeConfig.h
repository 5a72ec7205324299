#pragma once

#include "engine/assets/FieldList.h"

#include "common/Curve.h"
#include "common/Vec2.h"

namespace game::configs {

// The shape of a snake: length, spacing, thickness profile, limits and the timings of its
// growth and head changes. Authored data, read only at run time. The records do not check
// their values: a zero node distance, texture height or duration makes the derived values
// or the body model's rates infinite.
class SnakeConfig {
 public:
  // The fields as data files name them.
  static void DescribeFields(engine::assets::FieldList<SnakeConfig>& fields);
  // Values that only make sense together: the start node count within MAX_NODES, maxLength
  // not below minSnakeLength.
  static void CheckNodeCounts(const SnakeConfig& config, engine::assets::ReadContext& context);

  // The authored values, for records made in code rather than loaded from an asset.
  struct Values {
    float defaultLength = 0.0f;
    float nodeDistance = 0.0f;
    float minSnakeScale = 0.0f;
    float minSnakeLength = 0.0f;
    float lookDirectionLerpSpeed = 0.0f;
    float headScaleSpeed = 0.0f;
    common::Curve headScaleCurve;
    float diameter = 0.0f;
    float nodesDistanceNormalizationDuration = 0.0f;
    float maxSnakeScale = 0.0f;
    int maxLength = 0;
    common::Curve bodyNodeScaleCurve;
    float swallowEffectScale = 0.0f;
    float bodyNormalizationDuration = 0.0f;
    int verticesInNode = 0;
    common::Vec2 textureSize;
  };

  // The body diameter that the tube mesh is modelled for.
  static constexpr float DEFAULT_DIAMETER = 2.0f;
  // Data files may not ask for more body nodes than this (a snake's start length over its
  // spacing, its maxLength) or more vertices per ring: the body would not fit in memory.
  static constexpr int MAX_NODES = 10000;
  static constexpr int MAX_VERTICES_IN_NODE = 256;

  SnakeConfig() = default;
  explicit SnakeConfig(Values values);

  // Spacing of body nodes (units); also the depth of each body collider.
  float NodesDistance() const { return _nodeDistance; }
  // The snake dies by width when its width multiplier falls to this or below.
  float MinSnakeScale() const { return minSnakeScale; }
  // The snake dies by length when its node count falls to this or below.
  float MinSnakeLength() const { return minSnakeLength; }
  float LookLerpSpeed() const { return _lookDirectionLerpSpeed; }
  // Duration of one head-size change (s).
  float HeadScaleSpeed() const { return _headScaleSpeed; }
  const common::Curve& HeadScaleCurve() const { return _headScaleCurve; }
  // Body diameter at scale 1 (units).
  float Diameter() const { return _diameter; }
  // Seconds a newly inserted node takes to open from zero to full spacing.
  float NodeDistanceNormalizationDuration() const { return _nodesDistanceNormalizationDuration; }
  // Upper bound of the width multiplier (the lower bound is 0).
  float MaxSnakeScale() const { return _maxSnakeScale; }
  // The largest node count; growth beyond it is refused whole.
  int MaxLength() const { return maxLength; }
  // Size of the bulge this snake makes when it is swallowed.
  float SwallowEffectScale() const { return _swallowEffectScale; }
  // Seconds over which a node's thickness moves one whole unit toward its target.
  float BodyNormalizationDuration() const { return _bodyNormalizationDuration; }
  // Vertices around each ring of the body mesh.
  int VerticesInNode() const { return _verticesInNode; }

  // Nodes a new snake starts with: the default length over the spacing, rounded down.
  int InitNodesCount() const;
  // The diameter relative to DEFAULT_DIAMETER (a 2-unit body gives 1).
  float DiameterMultiplier() const;
  // Body texture width over height.
  float TextureRation() const;
  // Body thickness at a position along the body, 0 at the head and 1 at the tail.
  float GetNodeScale(float lengthValue) const;

 private:
  float _defaultLength = 0.0f;
  float _nodeDistance = 0.0f;
  float minSnakeScale = 0.0f;
  float minSnakeLength = 0.0f;
  float _lookDirectionLerpSpeed = 0.0f;
  float _headScaleSpeed = 0.0f;
  common::Curve _headScaleCurve;
  float _diameter = 0.0f;
  float _nodesDistanceNormalizationDuration = 0.0f;
  float _maxSnakeScale = 0.0f;
  int maxLength = 0;
  common::Curve _bodyNodeScaleCurve;
  float _swallowEffectScale = 0.0f;
  float _bodyNormalizationDuration = 0.0f;
  int _verticesInNode = 0;
  common::Vec2 _textureSize;
};

}  // namespace game::configs
