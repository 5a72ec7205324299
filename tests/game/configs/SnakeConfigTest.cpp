/*
 * Checks the configuration records in two ways: built directly from a Values struct, to test the
 * derived numbers, and read from JSON through the field codecs, to test the stored field names and
 * the error reports. The JSON half needs the config types registered first, which its fixture
 * does, and its Read helper returns the collected errors, so an empty list means a clean read.
 * Several numbers appear in both halves, so a record read from a file must give the same results
 * as one built in code.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "game/configs/AdsConfig.h"
#include "game/configs/ConfigTypes.h"
#include "game/configs/MovementConfig.h"
#include "game/configs/SnakeConfig.h"

namespace game::configs {
namespace {

// Sets the two inputs of the node count and leaves the other values at their defaults.
SnakeConfig MakeConfig(float defaultLength, float nodeDistance) {
  SnakeConfig::Values values;
  values.defaultLength = defaultLength;
  values.nodeDistance = nodeDistance;
  return SnakeConfig(values);
}

struct InitNodesCase {
  float defaultLength;
  float nodeDistance;
  int expected;
};

// The count is the length divided by the spacing with the fraction dropped: 5 / 0.3 gives 16, and
// 0.4 / 0.5 = 0.8 gives 0. The exact divisions check that a whole result does not lose a node.
TEST(SnakeConfigTest, InitNodesCountIsTheDefaultLengthOverTheSpacingRoundedDown) {
  const InitNodesCase cases[] = {
      {5.0f, 0.5f, 10},
      {5.0f, 0.3f, 16},  // 16.67
      {10.0f, 0.5f, 20},
      {0.4f, 0.5f, 0},  // shorter than one spacing: no nodes at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeConfig(c.defaultLength, c.nodeDistance).InitNodesCount(), c.expected)
        << c.defaultLength << " / " << c.nodeDistance;
  }
}

TEST(SnakeConfigTest, DiameterMultiplierAndTextureRationAreRatios) {
  SnakeConfig::Values values;
  values.diameter = 1.5f;
  values.textureSize = {512.0f, 256.0f};
  const SnakeConfig config(values);

  // The diameter is divided by DEFAULT_DIAMETER, so 1.5 gives 0.75; the texture ratio is width
  // over height, 512 / 256 = 2.
  EXPECT_FLOAT_EQ(config.DiameterMultiplier(), 0.75f);
  EXPECT_FLOAT_EQ(config.TextureRation(), 2.0f);

  values.diameter = SnakeConfig::DEFAULT_DIAMETER;
  // A snake of the default diameter is unscaled.
  EXPECT_FLOAT_EQ(SnakeConfig(values).DiameterMultiplier(), 1.0f);
}

TEST(SnakeConfigTest, GetNodeScaleEvaluatesTheBodyCurveFromHeadToTail) {
  SnakeConfig::Values values;
  // The curve falls in a straight line from 1 at the head to 0.5 at the tail, so halfway it gives
  // 1 - 0.5 * 0.5 = 0.75.
  values.bodyNodeScaleCurve = common::Curve::Linear(0.0f, 1.0f, 1.0f, 0.5f);
  const SnakeConfig config(values);

  EXPECT_FLOAT_EQ(config.GetNodeScale(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(config.GetNodeScale(0.5f), 0.75f);
  EXPECT_FLOAT_EQ(config.GetNodeScale(1.0f), 0.5f);
}

// The values all differ, so an accessor that returned a neighbour's field would fail.
TEST(SnakeConfigTest, AccessorsReturnTheAuthoredValues) {
  SnakeConfig::Values values;
  values.nodeDistance = 0.3f;
  values.minSnakeScale = 0.2f;
  values.minSnakeLength = 4.0f;
  values.maxSnakeScale = 3.0f;
  values.maxLength = 300;
  values.nodesDistanceNormalizationDuration = 0.4f;
  values.bodyNormalizationDuration = 0.6f;
  values.verticesInNode = 12;
  const SnakeConfig config(values);

  EXPECT_FLOAT_EQ(config.NodesDistance(), 0.3f);
  EXPECT_FLOAT_EQ(config.MinSnakeScale(), 0.2f);
  EXPECT_FLOAT_EQ(config.MinSnakeLength(), 4.0f);
  EXPECT_FLOAT_EQ(config.MaxSnakeScale(), 3.0f);
  EXPECT_EQ(config.MaxLength(), 300);
  EXPECT_FLOAT_EQ(config.NodeDistanceNormalizationDuration(), 0.4f);
  EXPECT_FLOAT_EQ(config.BodyNormalizationDuration(), 0.6f);
  EXPECT_EQ(config.VerticesInNode(), 12);
}

// The records as the game configuration stores them.
class ConfigFileTest : public ::testing::Test {
 protected:
  // The registry is declared further down but is constructed before this body runs, so it can be
  // filled here.
  ConfigFileTest() { RegisterConfigTypes(registry); }

  // Fills record in place and returns the errors by value, as the context that collected them ends
  // with the call. The file name and field path given to the context are what its error messages
  // are built from.
  template <class T>
  std::vector<engine::assets::AssetError> Read(const char* json, T& record) {
    engine::assets::ReadContext context(registry, nullptr, "Configs/GameConfig", "/_snakeConfig");
    engine::assets::FieldCodec<T>::Read(nlohmann::json::parse(json), record, context);
    return context.Errors();
  }

  engine::assets::TypeRegistry registry;
};

TEST_F(ConfigFileTest, ReadsEveryRecordFromItsFields) {
  SnakeConfig snake;
  // Fields left out, such as the scale limits, are no error. Curve keys are pairs of time and
  // value, so the last pair puts 0.5 at the tail.
  EXPECT_TRUE(Read(R"({"_defaultLength": 5, "_nodeDistance": 0.3, "minSnakeLength": 2, "maxLength": 40,
                       "_diameter": 1.5, "_textureSize": [512, 256],
                       "_bodyNodeScaleCurve": [[0, 1], [1, 0.5]]})",
                   snake)
                  .empty());
  EXPECT_EQ(snake.InitNodesCount(), 16);
  EXPECT_FLOAT_EQ(snake.MinSnakeLength(), 2.0f);
  EXPECT_EQ(snake.MaxLength(), 40);
  EXPECT_FLOAT_EQ(snake.DiameterMultiplier(), 0.75f);
  EXPECT_FLOAT_EQ(snake.TextureRation(), 2.0f);
  EXPECT_FLOAT_EQ(snake.GetNodeScale(1.0f), 0.5f);

  MovementConfig movement;
  EXPECT_TRUE(Read(R"({"_roadWidth": 4, "_gravityAcceleration": 9.8, "_effectSpeed": 0.7})", movement).empty());
  EXPECT_FLOAT_EQ(movement.RoadWidth(), 4.0f);
  EXPECT_FLOAT_EQ(movement.Gravity(), 9.8f);
  EXPECT_FLOAT_EQ(movement.EffectSpeed(), 0.7f);

  AdsConfig ads;
  EXPECT_TRUE(Read(R"({"_noThanksDelay": 3, "_delayBetweenInterstitials": 45})", ads).empty());
  EXPECT_EQ(ads.NoThanksDelay(), 3);
  EXPECT_EQ(ads.DelayBetweenInterstitials(), 45);
}

TEST_F(ConfigFileTest, NamesTheFileAndFieldOfAWrongValue) {
  SnakeConfig snake;
  // One wrong type and one unknown field give two errors, so reading goes on past the first
  // problem.
  const auto errors = Read(R"({"_nodeDistance": "wide", "_unknown": 1})", snake);
  // Stops the test here on a wrong count, since errors[0] is read next.
  ASSERT_EQ(errors.size(), 2u);
  const std::string first = errors[0].Message();
  EXPECT_NE(first.find("Configs/GameConfig"), std::string::npos) << first;
  EXPECT_NE(first.find("_nodeDistance"), std::string::npos) << first;
}

}  // namespace
}  // namespace game::configs
