#include "game/configs/SnakeConfig.h"

#include <utility>

#include "common/MathRules.h"
#include "engine/assets/Reflection.h"

namespace game::configs {

void SnakeConfig::DescribeFields(engine::assets::FieldList<SnakeConfig>& fields) {
  fields.Field("_defaultLength", &SnakeConfig::_defaultLength)
      .Field("_nodeDistance", &SnakeConfig::_nodeDistance)
      .Field("minSnakeScale", &SnakeConfig::minSnakeScale)
      .Field("minSnakeLength", &SnakeConfig::minSnakeLength)
      .Field("_lookDirectionLerpSpeed", &SnakeConfig::_lookDirectionLerpSpeed)
      .Field("_headScaleSpeed", &SnakeConfig::_headScaleSpeed)
      .Field("_headScaleCurve", &SnakeConfig::_headScaleCurve)
      .Field("_diameter", &SnakeConfig::_diameter)
      .Field("_nodesDistanceNormalizationDuration", &SnakeConfig::_nodesDistanceNormalizationDuration)
      .Field("_maxSnakeScale", &SnakeConfig::_maxSnakeScale)
      .Field("maxLength", &SnakeConfig::maxLength)
      .Field("_bodyNodeScaleCurve", &SnakeConfig::_bodyNodeScaleCurve)
      .Field("_swallowEffectScale", &SnakeConfig::_swallowEffectScale)
      .Field("_bodyNormalizationDuration", &SnakeConfig::_bodyNormalizationDuration)
      .Field("_verticesInNode", &SnakeConfig::_verticesInNode)
      .Field("_textureSize", &SnakeConfig::_textureSize);
}

SnakeConfig::SnakeConfig(Values values)
    : _defaultLength(values.defaultLength),
      _nodeDistance(values.nodeDistance),
      minSnakeScale(values.minSnakeScale),
      minSnakeLength(values.minSnakeLength),
      _lookDirectionLerpSpeed(values.lookDirectionLerpSpeed),
      _headScaleSpeed(values.headScaleSpeed),
      _headScaleCurve(std::move(values.headScaleCurve)),
      _diameter(values.diameter),
      _nodesDistanceNormalizationDuration(values.nodesDistanceNormalizationDuration),
      _maxSnakeScale(values.maxSnakeScale),
      maxLength(values.maxLength),
      _bodyNodeScaleCurve(std::move(values.bodyNodeScaleCurve)),
      _swallowEffectScale(values.swallowEffectScale),
      _bodyNormalizationDuration(values.bodyNormalizationDuration),
      _verticesInNode(values.verticesInNode),
      _textureSize(values.textureSize) {}

int SnakeConfig::InitNodesCount() const { return common::FloorToInt(_defaultLength / _nodeDistance); }

float SnakeConfig::DiameterMultiplier() const { return _diameter / DEFAULT_DIAMETER; }

float SnakeConfig::TextureRation() const { return _textureSize.x / _textureSize.y; }

float SnakeConfig::GetNodeScale(float lengthValue) const { return _bodyNodeScaleCurve.Evaluate(lengthValue); }

}  // namespace game::configs
