/*
 * Feeds argument lists to the desktop command line parser and checks what comes back: either
 * filled options, or no options with an exit code and a message. The cases cover accepted values,
 * the defaults that depend on other options, refusals and the help text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/DesktopCommandLine.h"

namespace {

using app::desktop::DesktopCommandLine;

DesktopCommandLine::Result Parse(std::vector<const char*> args) {
  // The parser takes a main-style argument array, so the program name goes in front and the count
  // is taken after it was added.
  args.insert(args.begin(), "coil");
  return DesktopCommandLine::Parse(static_cast<int>(args.size()), args.data());
}

TEST(DesktopCommandLineTest, OptionsReachTheGame) {
  const auto result = Parse({"--screenshot", "shot.png", "--frames", "90", "--level", "2", "--step", "0.02",
                             "--content", COIL_CONTENT_DIR, "--data-dir", "/tmp/coil-data", "--record", "run.json"});
  ASSERT_TRUE(result.options) << result.message;
  const auto& options = *result.options;
  EXPECT_EQ(options.screenshotFile, "shot.png");
  EXPECT_EQ(options.frames, 90);
  // The level number is handed on unchanged as an index; nothing is subtracted from it.
  EXPECT_EQ(options.startLevelIndex, 2);
  EXPECT_EQ(options.EffectiveFixedStep(), 0.02f);
  EXPECT_EQ(options.contentDirectory, COIL_CONTENT_DIR);
  EXPECT_EQ(options.dataDirectory, "/tmp/coil-data");
  EXPECT_EQ(options.recordFile, "run.json");
  EXPECT_FALSE(options.autopilot);
  const auto demo = Parse({"--autopilot"});
  ASSERT_TRUE(demo.options) << demo.message;
  EXPECT_TRUE(demo.options->autopilot);
}

TEST(DesktopCommandLineTest, PlayingMeasuresTimeAndAScreenshotRunsAtAFixedStep) {
  const auto play = Parse({});
  ASSERT_TRUE(play.options);
  // The step is optional: empty means measured time, and a screenshot without --step falls back to
  // 1/60 second.
  EXPECT_FALSE(play.options->EffectiveFixedStep());
  EXPECT_FALSE(play.options->startLevelIndex);
  const auto shot = Parse({"--screenshot", "a.png"});
  ASSERT_TRUE(shot.options);
  EXPECT_EQ(shot.options->EffectiveFixedStep(), 1.0f / 60.0f);
}

TEST(DesktopCommandLineTest, BadOptionsAreRefusedWithAMessage) {
  // The screenshot stands beside the zero frame count so that the count itself is what gets
  // refused, not a missing screenshot.
  const std::vector<std::vector<const char*>> cases = {
      {"--frames", "10"},  // frames only make sense for a screenshot
      {"--screenshot", "a.png", "--frames", "0"},
      {"--step", "-1"},
      {"--level", "-3"},
      {"--content", "/no/such/folder"},
      {"--input", "/no/such/timeline.json"},
      {"--width", "10"},
      {"--unknown"},
  };
  for (const auto& args : cases) {
    const auto result = Parse(args);
    EXPECT_FALSE(result.options) << args[0];
    EXPECT_NE(result.exitCode, 0) << args[0];
    EXPECT_FALSE(result.message.empty()) << args[0];
  }
}

TEST(DesktopCommandLineTest, HelpExitsCleanly) {
  const auto result = Parse({"--help"});
  // Missing options alone do not mean failure: help also returns none, and only the exit code of 0
  // tells it from a refusal.
  EXPECT_FALSE(result.options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.message.find("--screenshot"), std::string::npos);
}

}  // namespace
