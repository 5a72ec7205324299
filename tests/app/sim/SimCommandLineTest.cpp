/*
 * Checks the two text ends of a simulator run. The first tests turn argument lists into
 * SimCommandLine results, which hold either filled options or a message with an exit code. The
 * last one fills a SimSummary by hand and checks the sentence it makes of the first level's end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/SimCommandLine.h"
#include "app/sim/SimSummary.h"

namespace {

using app::sim::SimCommandLine;

SimCommandLine::Result Parse(std::vector<std::string> args) {
  // Parse expects the program's name first, as main receives it. It is inserted before the
  // pointers are collected, since growing the vector afterwards could leave them dangling.
  args.insert(args.begin(), "coil-sim");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return SimCommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(SimCommandLine, OptionsFillTheRun) {
  const auto result = Parse({"--data-dir", "/tmp/run", "--level", "3", "--frames", "30", "--step", "0.02",
                             "--seed", "77", "--trace", "trace.jsonl", "--scene", "0"});
  ASSERT_TRUE(result.options) << result.message;
  const app::sim::SimOptions& o = *result.options;
  EXPECT_TRUE(o.contentDirectory.empty());
  EXPECT_EQ(o.dataDirectory, "/tmp/run");
  EXPECT_EQ(o.startLevelIndex, 3);
  EXPECT_EQ(o.FrameBudget(), 30);
  EXPECT_FLOAT_EQ(o.fixedStep, 0.02f);
  // The step is kept twice. As a float 0.02 is only approximate, so the double beside it holds the
  // number as typed and can be compared exactly.
  EXPECT_EQ(o.fixedStepAsWritten, 0.02);
  EXPECT_EQ(o.seed, 77u);
  EXPECT_EQ(o.traceFile, "trace.jsonl");
}

TEST(SimCommandLine, SecondsBecomeWholeFramesAtTheStep) {
  struct Case {
    std::vector<std::string> args;
    long long frames;
  };
  // Without options the budget is 600 frames, ten seconds at 60 a second. In the last case 0.5 /
  // 0.3 is about 1.67 frames, and the run gets 2.
  for (const Case& c : {Case{{}, 600}, Case{{"--seconds", "1"}, 60}, Case{{"--seconds", "2", "--step", "0.05"}, 40},
                        Case{{"--seconds", "0.5", "--step", "0.3"}, 2}}) {
    const auto result = Parse(c.args);
    ASSERT_TRUE(result.options) << result.message;
    EXPECT_EQ(result.options->FrameBudget(), c.frames) << ::testing::PrintToString(c.args);
  }
}

TEST(SimCommandLine, BadOptionsAreRefusedWithAMessage) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--frames", "5", "--seconds", "1"}, {"--step", "0"}, {"--level", "-1"},
           {"--content", "/no/such/folder"}, {"--input", "/no/such/file.json"}, {"--frams", "5"},
           {"--replay", "/no/such/recording.json"},
           // a replay brings its own input, length, steps and level
           {"--replay", COIL_CONTENT_DIR "/Configs/GameConfig.json", "--frames", "5"},
           {"--replay", COIL_CONTENT_DIR "/Configs/GameConfig.json", "--step", "0.1"},
           {"--replay", COIL_CONTENT_DIR "/Configs/GameConfig.json", "--level", "1"}}) {
    const auto result = Parse(args);
    EXPECT_FALSE(result.options) << ::testing::PrintToString(args);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(result.message.empty());
  }
  // Help also returns no options, so missing options alone do not mean an error; the exit code
  // tells the two apart.
  const auto help = Parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.message.find("--trace"), std::string::npos);
}

}  // namespace

namespace {

TEST(SimSummary, TheOutcomeSentenceTellsTheFirstLevelsEndInGameTime) {
  struct Case {
    std::vector<app::sim::SimSummary::LevelCompletion> completed;
    const char* sentence;
  };
  // Each completion is a frame, a level index and whether it was won. Frame 745 at 60 a second is
  // 12.42 s, printed as 12.4. In the second case the first completion decides the sentence,
  // although the same level is won later.
  const Case cases[] = {
      {{{745, 0, true}}, "Level 1 won in 12.4 s of game time"},
      {{{301, 0, false}, {900, 0, true}}, "Level 1 lost after 5.0 s of game time"},
      {{}, "Level 1 was still being played after 20.0 s of game time"},
  };
  for (const Case& c : cases) {
    app::sim::SimSummary summary;
    summary.fixedStep = 1.0f / 60.0f;
    // Only the case without a completion uses this: 1201 / 60 is 20.02 s, printed as 20.0.
    summary.framesRun = 1201;
    summary.levelsStarted = {{1, 0}};
    summary.levelsCompleted = c.completed;
    EXPECT_EQ(summary.OutcomeSentence(), c.sentence);
  }
}

}  // namespace
