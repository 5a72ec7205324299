#include <gtest/gtest.h>

#include <array>

#include "game/snake/model/NodesScaleEffect.h"
#include "game/snake/model/SwallowScaleEffect.h"

namespace game::snake::model {
namespace {

struct ScaleAt {
  float position;
  float expected;
};

// speed 1, maxScale 1, width 0.5: the centre starts at -0.25.
TEST(NodesScaleEffectTest, IsATriangleAroundItsMovingCentre) {
  NodesScaleEffect effect(1.0f, 1.0f, 0.5f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.0f), 1.0f);  // front edge at the head
  EXPECT_FLOAT_EQ(effect.GetEffectScale(-0.25f), 2.0f);

  effect.UpdateTime(0.5f);  // centre 0.25, window [0, 0.5]
  const ScaleAt cases[] = {{0.25f, 2.0f}, {0.375f, 1.5f}, {0.125f, 1.5f}, {0.0f, 1.0f}, {0.5f, 1.0f}, {0.6f, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(effect.GetEffectScale(c.position), c.expected) << c.position;
  EXPECT_FALSE(effect.IsComplete());
}

TEST(NodesScaleEffectTest, CompletesInTheFirstCallOnceTheCentreReachesTheTail) {
  NodesScaleEffect effect(1.0f, 1.0f, 0.5f);
  effect.UpdateTime(1.2f);  // centre 0.95
  EXPECT_GT(effect.GetEffectScale(0.95f), 1.9f);
  EXPECT_FALSE(effect.IsComplete());

  effect.UpdateTime(0.05f);  // centre 1.0
  // The completing call still uses the window around the unclamped position.
  EXPECT_FLOAT_EQ(effect.GetEffectScale(1.0f), 2.0f);
  EXPECT_TRUE(effect.IsComplete());
  EXPECT_FLOAT_EQ(effect.GetEffectScale(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.9f), 1.0f);
}

// The body asks for all its nodes at once; the answers are those of single calls in order.
TEST(NodesScaleEffectTest, ABatchAnswersInOrderAndCompletesAtItsFirstPosition) {
  NodesScaleEffect effect(1.0f, 1.0f, 0.5f);
  effect.UpdateTime(0.5f);  // centre 0.25
  const std::array positions{0.25f, 0.375f, 0.125f, 0.0f, 0.5f, 0.6f};
  std::array<float, 6> scales{};
  effect.GetEffectScales(positions, scales);
  EXPECT_EQ(scales, (std::array{2.0f, 1.5f, 1.5f, 1.0f, 1.0f, 1.0f}));

  effect.UpdateTime(0.75f);  // centre 1.0
  effect.GetEffectScales({}, {});
  EXPECT_FALSE(effect.IsComplete()) << "an empty body asks nothing";
  const std::array tail{1.0f, 1.0f, 0.9f};
  std::array<float, 3> tailScales{};
  effect.GetEffectScales(tail, tailScales);
  EXPECT_EQ(tailScales, (std::array{2.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(effect.IsComplete());
}

TEST(NodesScaleEffectTest, PausedEffectKeepsItsShapeAndNeverCompletes) {
  NodesScaleEffect effect(1.0f, 1.0f, 0.5f);
  effect.UpdateTime(0.5f);
  effect.SetActive(false);
  for (int frame = 0; frame < 200; ++frame) {
    effect.UpdateTime(0.1f);
    EXPECT_FLOAT_EQ(effect.GetEffectScale(0.25f), 2.0f);
  }
  EXPECT_FALSE(effect.IsComplete());

  effect.SetActive(true);
  effect.UpdateTime(0.125f);  // resumes where it stopped: centre 0.375
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.375f), 2.0f);
}

// speed 1, scale 0.5, snakeLength 0.5: L = 0.25, ramp 0.0625, centre starts at -0.3125.
TEST(SwallowScaleEffectTest, IsAPlateauWithRampsThatSparesTheHead) {
  SwallowScaleEffect effect(1.0f, 0.5f, 0.5f);
  effect.UpdateTime(0.5f);  // centre 0.1875: plateau [-0.0625, 0.4375]
  const ScaleAt cases[] = {
      {0.01f, 1.0f},  {0.02f, 1.5f},    {0.3f, 1.5f},       {0.4375f, 1.5f},
      {0.46875f, 1.25f}, {0.5f, 1.0f},  {0.6f, 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(effect.GetEffectScale(c.position), c.expected) << c.position;

  effect.UpdateTime(0.25f);  // centre 0.4375: plateau [0.1875, 0.6875], front ramp from 0.125
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.15625f), 1.25f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.125f), 1.0f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.1f), 1.0f);
}

TEST(SwallowScaleEffectTest, CompletesOnlyAfterItsRearRampHasLeftTheTail) {
  SwallowScaleEffect effect(1.0f, 0.5f, 0.5f);
  effect.UpdateTime(1.62f);  // centre 1.3075, not yet beyond 1.3125
  effect.GetEffectScale(0.5f);
  EXPECT_FALSE(effect.IsComplete());

  effect.UpdateTime(0.01f);
  // Completing does not change the answer: the plateau lies beyond the tail.
  EXPECT_FLOAT_EQ(effect.GetEffectScale(1.0f), 1.0f);
  EXPECT_TRUE(effect.IsComplete());
  EXPECT_FLOAT_EQ(effect.GetEffectScale(1.0f), 1.0f);
}

TEST(SwallowScaleEffectTest, ABatchAnswersInOrderAndCompletesOnlyWhenAsked) {
  SwallowScaleEffect effect(1.0f, 0.5f, 0.5f);
  effect.UpdateTime(0.5f);  // centre 0.1875: plateau [-0.0625, 0.4375], ramp to 0.5
  const std::array positions{0.01f, 0.02f, 0.3f, 0.4375f, 0.46875f, 0.6f};
  std::array<float, 6> scales{};
  effect.GetEffectScales(positions, scales);
  EXPECT_EQ(scales, (std::array{1.0f, 1.5f, 1.5f, 1.5f, 1.25f, 1.0f}));

  effect.UpdateTime(2.0f);  // the rear ramp is past the tail
  effect.GetEffectScales({}, {});
  EXPECT_FALSE(effect.IsComplete());
  effect.GetEffectScales(positions, scales);
  EXPECT_TRUE(effect.IsComplete());
  EXPECT_EQ(scales, (std::array{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(SwallowScaleEffectTest, ZeroLengthThickensOnlyAtItsCentre) {
  SwallowScaleEffect effect(1.0f, 0.5f, 0.0f);
  effect.UpdateTime(0.5f);  // centre 0.5
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.5f), 1.5f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.49f), 1.0f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.51f), 1.0f);
}

TEST(SwallowScaleEffectTest, PausedEffectStaysWhereItIs) {
  SwallowScaleEffect effect(1.0f, 0.5f, 0.5f);
  effect.UpdateTime(0.5f);
  effect.SetActive(false);
  effect.UpdateTime(10.0f);
  EXPECT_FLOAT_EQ(effect.GetEffectScale(0.3f), 1.5f);
  EXPECT_FALSE(effect.IsComplete());
}

}  // namespace
}  // namespace game::snake::model
