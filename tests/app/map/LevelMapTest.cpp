#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/map/LevelSurvey.h"
#include "app/map/MapPainter.h"
#include "app/sim/SimRunner.h"

namespace app::map {
namespace {

constexpr int kWidth = 300;
// Tall enough that the finish line of the longest level (about 360 units of road) is drawn
// several pixels deep, its white squares showing between the dark ones.
constexpr int kHeight = 2400;

// The level file as the designer wrote it: where the map must put things.
nlohmann::json ReadLevel(const std::string& levelName) {
  std::ifstream in(app::sim::SimRunner::BundledContentDirectory() / "Levels" / (levelName + ".json"));
  return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

const nlohmann::json* FirstPlaced(const nlohmann::json& level, std::string_view templateName) {
  for (const nlohmann::json& child : level["children"])
    if (child.value("template", "") == templateName && child.contains("position")) return &child;
  return nullptr;
}

common::Vec2 PlacedAt(const nlohmann::json& child, float alongZ = 0.0f) {
  const auto& p = child["position"];
  const float scaleZ = child.contains("scale") ? child["scale"][2].get<float>() : 1.0f;
  return {p[0].get<float>(), p[2].get<float>() + alongZ * scaleZ};
}

bool NearPixel(const MapCanvas& canvas, PixelPoint at, int reach, bool (*matches)(MapColor)) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (matches(canvas.Pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy))) return true;
  return false;
}

bool IsFood(MapColor c) { return c.r > 220 && c.g > 180 && c.b < 60; }
bool IsFinish(MapColor c) { return c.r > 235 && c.g > 235 && c.b > 235; }
// Sand shades, lighter on decks: clearly warmer than the water and the grid over it.
bool IsRoad(MapColor c) { return c.r > c.b + 30 && c.g > c.b + 15 && c.r < 250; }

// Every base level, then each loop level once: the indices right after the base levels play
// every entry of the loop list.
int BundledLevelIndices() {
  std::ifstream in(app::sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  return static_cast<int>(config.at("BaseLevels").size() + config.at("LoopLevels").size());
}

class LevelMapTest : public testing::TestWithParam<int> {};

TEST_P(LevelMapTest, TheRoadTheFirstFoodAndTheFinishAppearWhereTheLevelPutsThem) {
  LevelSurvey::Options options;
  options.levelIndex = GetParam();
  options.sweepSeconds = 1.0f;
  LevelPlan plan;
  std::string error;
  ASSERT_TRUE(LevelSurvey::Make(options, plan, error)) << error;
  const MapCanvas canvas = MapPainter::Paint(plan, kWidth, kHeight);
  ASSERT_EQ(canvas.Width(), kWidth);
  ASSERT_EQ(canvas.Height(), kHeight);
  const MapProjection projection = MapPainter::ProjectionFor(plan, kWidth, kHeight);

  const nlohmann::json level = ReadLevel(plan.levelName);
  const nlohmann::json* food = FirstPlaced(level, "Templates/Level/Food");
  const nlohmann::json* finish = FirstPlaced(level, "Templates/Level/Finish");
  const nlohmann::json* road = FirstPlaced(level, "Templates/Level/Road");
  ASSERT_TRUE(food && finish && road) << plan.levelName << " lacks a food, a finish or a road";

  EXPECT_TRUE(NearPixel(canvas, projection.ToPixel(PlacedAt(*food)), 1, IsFood)) << plan.levelName;
  EXPECT_TRUE(NearPixel(canvas, projection.ToPixel(PlacedAt(*finish)), 2, IsFinish)) << plan.levelName;
  // Along the first road's centre line (a road runs 40 units from its origin), most of what
  // shows is road: items on it cover a little.
  int roadPixels = 0;
  constexpr int kSamples = 20;
  for (int i = 0; i < kSamples; ++i) {
    const float along = 40.0f * (static_cast<float>(i) + 0.5f) / kSamples;
    roadPixels += IsRoad(canvas.Pixel(static_cast<int>(projection.ToPixel(PlacedAt(*road, along)).x),
                                      static_cast<int>(projection.ToPixel(PlacedAt(*road, along)).y)))
                      ? 1
                      : 0;
  }
  EXPECT_GE(roadPixels, kSamples * 6 / 10) << plan.levelName;
  // The water around the road is not road.
  EXPECT_FALSE(IsRoad(canvas.Pixel(2, kHeight / 2))) << plan.levelName;
}

INSTANTIATE_TEST_SUITE_P(BundledLevels, LevelMapTest, testing::Range(0, BundledLevelIndices()));

TEST(LevelMapRunTest, AWinningTimelineLeavesATrackThatEndsAtTheFinish) {
  LevelSurvey::Options options;
  options.levelIndex = 0;
  options.sweepSeconds = 0.0f;
  options.runFile = std::string(COIL_SCENARIO_INPUTS) + "/Level1.json";
  LevelPlan plan;
  std::string error;
  ASSERT_TRUE(LevelSurvey::Make(options, plan, error)) << error;
  ASSERT_GT(plan.track.points.size(), 100u);
  ASSERT_FALSE(plan.track.marks.empty());
  EXPECT_EQ(plan.track.marks.back().what, "won");
  const nlohmann::json level = ReadLevel(plan.levelName);
  const nlohmann::json* finish = FirstPlaced(level, "Templates/Level/Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_NEAR(plan.track.marks.back().position.y, PlacedAt(*finish).y, 1.5f);
  // Food on the way shows as growth marks before the win.
  EXPECT_NE(plan.track.marks.front().what, "won");
  EXPECT_LT(plan.track.points.front().time, plan.track.points.back().time);
}

TEST(LevelMapRunTest, TheAutopilotsRunIsFollowedToItsEnd) {
  LevelSurvey::Options options;
  options.levelIndex = 2;
  options.sweepSeconds = 0.0f;
  options.autopilot = true;
  LevelPlan plan;
  std::string error;
  ASSERT_TRUE(LevelSurvey::Make(options, plan, error)) << error;
  ASSERT_FALSE(plan.track.marks.empty());
  EXPECT_EQ(plan.track.marks.back().what, "won");
  // It steers: the head does not stay on one line across the level.
  float lowX = plan.track.points.front().position.x, highX = lowX;
  for (const auto& point : plan.track.points) {
    lowX = std::min(lowX, point.position.x);
    highX = std::max(highX, point.position.x);
  }
  EXPECT_GT(highX - lowX, 1.0f);
}

TEST(LevelMapRunTest, ALevelThatCannotBeBuiltSaysWhy) {
  LevelSurvey::Options options;
  options.contentDirectory = std::filesystem::temp_directory_path() / "coil-map-no-such-content";
  LevelPlan plan;
  std::string error;
  EXPECT_FALSE(LevelSurvey::Make(options, plan, error));
  EXPECT_NE(error.find("coil-map-no-such-content"), std::string::npos) << error;
}

}  // namespace
}  // namespace app::map
