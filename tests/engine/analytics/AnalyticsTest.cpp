/*
 * Tests level reporting and the start-up signal of the analytics code. A report is kept in memory
 * and also appended as one JSON line to a file in the data directory, and a failure to write is
 * logged without losing the report. The system in a world raises the static Initialized event on
 * that world's first step, and components hear it only if they have subscribed by then. Since
 * reports and subscribers are static, the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/settings/DataDirectory.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

using engine::analytics::AnalyticsReport;
using engine::analytics::AnalyticsSdk;
using engine::analytics::AnalyticsSystem;
using engine::core::World;
using Kind = AnalyticsReport::Kind;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { AnalyticsSdk::Reset(); }
  void TearDown() override { AnalyticsSdk::Reset(); }
  // As a fixture member it exists before SetUp and outlasts TearDown, so both resets run with the
  // temporary directory in place.
  engine::settings::TemporaryDataDirectory data;
};

// Listens while switched on, as the game's bootstrapper does.
class InitListener : public engine::core::Component {
 public:
  int heard = 0;
  bool throws = false;
  void OnInitialized_Handler() {
    ++heard;
    // Thrown after counting, so `heard` includes the failed call.
    if (throws) throw std::runtime_error("no level to load");
  }

 protected:
  void OnSwitchedOn() override { AnalyticsSdk::Initialized().Subscribe<&InitListener::OnInitialized_Handler>(this); }
  // The event outlives any world, so a listener that stayed subscribed would leave it with a
  // pointer to a destroyed component.
  void OnSwitchedOff() override { AnalyticsSdk::Initialized().Unsubscribe<&InitListener::OnInitialized_Handler>(this); }
};

TEST_F(AnalyticsTest, ReportFileHoldsTheReportedEventsInOrder) {
  AnalyticsSdk::ReportLevelStart(0);
  AnalyticsSdk::ReportLevelCompleted(0, false);
  AnalyticsSdk::ReportLevelStart(0);
  AnalyticsSdk::ReportLevelCompleted(0, true);
  AnalyticsSdk::ReportLevelStart(1);

  const std::vector<AnalyticsReport> expected = {
      {Kind::LevelStart, 0, false},     {Kind::LevelCompleted, 0, false}, {Kind::LevelStart, 0, false},
      {Kind::LevelCompleted, 0, true},  {Kind::LevelStart, 1, false},
  };
  EXPECT_EQ(AnalyticsSdk::Reports(), expected);

  ASSERT_EQ(AnalyticsSdk::ReportFile(), data.Path() / "analytics.jsonl");
  std::ifstream in(AnalyticsSdk::ReportFile());
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].dump());
    const bool completed = expected[i].kind == Kind::LevelCompleted;
    EXPECT_EQ(lines[i]["event"], completed ? "level_completed" : "level_start");
    EXPECT_EQ(lines[i]["level"], expected[i].levelIndex);
    // Checked before indexing, because operator[] on a non-const JSON object would insert a
    // missing "won" as null.
    EXPECT_EQ(lines[i].contains("won"), completed);
    if (completed) {
      EXPECT_EQ(lines[i]["won"], expected[i].isWon);
    }
    EXPECT_TRUE(lines[i]["time"].is_string());
  }
}

TEST_F(AnalyticsTest, UnwritableReportFileIsLoggedAndTheReportKept) {
  // With a regular file standing where the directory is expected, nothing can be opened beneath
  // it, so the write fails whatever the permissions are.
  std::ofstream(data.Path() / "blocked") << "a file where the directory should be";
  engine::settings::TemporaryDataDirectory scope;  // restores the outer directory afterwards
  engine::settings::DataDirectory::Override(data.Path() / "blocked");
  const engine::core::LogCapture log;
  AnalyticsSdk::ReportLevelCompleted(2, true);
  EXPECT_EQ(AnalyticsSdk::Reports().size(), 1u);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("analytics.jsonl"), std::string::npos) << log.Errors()[0];
}

TEST_F(AnalyticsTest, InitializedIsRaisedOnceOnTheFirstFrameOfEachWorld) {
  int lateHeard = 0;
  {
    World world;
    world.System<AnalyticsSystem>();
    auto& early = world.CreateObject("Bootstrapper").AddComponent<InitListener>();
    EXPECT_EQ(early.heard, 0);  // not before the first frame
    world.Step();
    EXPECT_EQ(early.heard, 1);
    auto& late = world.CreateObject("Late").AddComponent<InitListener>();
    world.Step();
    world.Step();
    EXPECT_EQ(early.heard, 1);
    // Copied out because `late` refers to a component that dies with the world at the end of this
    // block.
    lateHeard = late.heard;
  }
  EXPECT_EQ(lateHeard, 0);
  EXPECT_EQ(AnalyticsSdk::Initialized().SubscriberCount(), 0u);  // the world's end unsubscribed them

  World next;
  // Here the listener is added before the system, the reverse of the first world; either order
  // works as long as both precede the first step.
  auto& listener = next.CreateObject("Bootstrapper").AddComponent<InitListener>();
  next.System<AnalyticsSystem>();
  next.Step();
  EXPECT_EQ(listener.heard, 1);
}

TEST_F(AnalyticsTest, FailingHandlerIsLoggedAndTheFrameGoesOn) {
  World world;
  world.System<AnalyticsSystem>();
  auto& listener = world.CreateObject("Bootstrapper").AddComponent<InitListener>();
  listener.throws = true;
  const engine::core::LogCapture log;
  world.Step();
  // The second step shows that the world still runs after the exception and that the failed signal
  // is not raised again: one call, one logged error.
  world.Step();
  EXPECT_EQ(listener.heard, 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("no level to load"), std::string::npos);
}

}  // namespace
