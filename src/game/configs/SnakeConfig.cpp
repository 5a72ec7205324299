/*
 * Describes the snake record to the asset reader, checks the values that depend on each other, and
 * derives node count, diameter ratio, texture ratio and thickness from the stored fields. A record
 * made through the constructor skips the ranges and CheckNodeCounts, so its caller must supply
 * usable values. The derived values are computed on each call and not cached.
 */
#include "game/configs/SnakeConfig.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/MathRules.h"
#include "engine/assets/Reflection.h"

namespace game::configs {

void SnakeConfig::DescribeFields(engine::assets::FieldList<SnakeConfig>& fields) {
  using Range = engine::assets::FieldRange;
  // Shared by the three timing fields, _headScaleSpeed among them: it is a duration despite its
  // name, so zero is refused.
  const Range duration = Range::Above(0).Usually(0, 10);
  fields.Field("_defaultLength", &SnakeConfig::_defaultLength)
      .Range(Range::AtLeast(0).Usually(1, 100))
      .Field("_nodeDistance", &SnakeConfig::_nodeDistance)
      .Range(Range::Above(0).Usually(0.05, 5))
      .CheckAll(CheckNodeCounts)
      .Field("minSnakeScale", &SnakeConfig::minSnakeScale)
      .Range(Range::AtLeast(0).Usually(0, 5))
      .Field("minSnakeLength", &SnakeConfig::minSnakeLength)
      .Range(Range::AtLeast(0).Usually(0, 100))
      .Field("_lookDirectionLerpSpeed", &SnakeConfig::_lookDirectionLerpSpeed)
      .Range(Range::AtLeast(0).Usually(0, 100))
      .Field("_headScaleSpeed", &SnakeConfig::_headScaleSpeed)
      .Range(duration)
      .Field("_headScaleCurve", &SnakeConfig::_headScaleCurve)
      .Field("_diameter", &SnakeConfig::_diameter)
      .Range(Range::Above(0).Usually(0.05, 20))
      .Field("_nodesDistanceNormalizationDuration", &SnakeConfig::_nodesDistanceNormalizationDuration)
      .Range(duration)
      .Field("_maxSnakeScale", &SnakeConfig::_maxSnakeScale)
      .Range(Range::Above(0).Usually(0.1, 20))
      .Field("maxLength", &SnakeConfig::maxLength)
      .Range(Range::Between(1, MAX_NODES))
      .Field("_bodyNodeScaleCurve", &SnakeConfig::_bodyNodeScaleCurve)
      .Field("_swallowEffectScale", &SnakeConfig::_swallowEffectScale)
      .Range(Range::AtLeast(0).Usually(0, 10))
      .Field("_bodyNormalizationDuration", &SnakeConfig::_bodyNormalizationDuration)
      .Range(duration)
      .Field("_verticesInNode", &SnakeConfig::_verticesInNode)
      .Range(Range::Between(1, MAX_VERTICES_IN_NODE).Usually(3, 64))
      .Field("_textureSize", &SnakeConfig::_textureSize)
      .Range(Range::Above(0).Usually(1, 8192));
}

// Compares fields with one another, which the single-field ranges cannot do. Both problems go to
// the context with the offending numbers in the message.
void SnakeConfig::CheckNodeCounts(const SnakeConfig& config, engine::assets::ReadContext& context) {
  // For example, maxLength 10 with minSnakeLength 12 fails, because no permitted length would
  // exceed the length at which a snake dies.
  if (config.maxLength < config.minSnakeLength) {
    context.Fail("maxLength " + std::to_string(config.maxLength) + " is below minSnakeLength " +
                 engine::assets::FormatNumber(config.minSnakeLength) + ": every snake would die at once");
  }
  // Without this return, a positive default length over a zero spacing would give infinity and add
  // a misleading complaint about too many nodes.
  if (config._nodeDistance <= 0.0f) return;
  // The quotient stays a double, since converting a huge one to int would be undefined. A length
  // of 6000 over a spacing of 0.5 gives 12000 nodes and fails; 5000 over 0.5 gives exactly 10000
  // and passes.
  const double startNodes = std::floor(static_cast<double>(config._defaultLength) / config._nodeDistance);
  if (startNodes > MAX_NODES) {
    context.Fail("_defaultLength " + engine::assets::FormatNumber(config._defaultLength) + " over _nodeDistance " +
                 engine::assets::FormatNumber(config._nodeDistance) + " makes " + engine::assets::FormatNumber(startNodes) +
                 " nodes, more than the limit of " + std::to_string(MAX_NODES));
  }
}

// Takes the struct by value so that the two curves can be moved out of the parameter; a caller's
// own named Values stays intact.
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

// Rounds down, so a length of 7.25 with a spacing of 0.5 gives 14.5 and therefore 14 nodes.
int SnakeConfig::InitNodesCount() const { return common::FloorToInt(_defaultLength / _nodeDistance); }

// A diameter of 3 gives 1.5 against the default of 2.
float SnakeConfig::DiameterMultiplier() const { return _diameter / DEFAULT_DIAMETER; }

// A 1024 by 512 texture gives 2.
float SnakeConfig::TextureRation() const { return _textureSize.x / _textureSize.y; }

// The position goes to the curve as it is, with no clamping to 0 to 1 here.
float SnakeConfig::GetNodeScale(float lengthValue) const { return _bodyNodeScaleCurve.Evaluate(lengthValue); }

}  // namespace game::configs
