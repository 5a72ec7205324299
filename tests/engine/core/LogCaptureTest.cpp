#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"

namespace {

using engine::core::Log;
using engine::core::LogCapture;
using engine::core::LogLevel;

// The capture keeps each distinct text once; repeated lines must still read back one by one,
// in order, with their own level, and survive the caller's buffer going away.
TEST(LogCapture, RepeatedTextsStayOneLineEachInOrder) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    std::string text = "The sequence has already started: try " + std::to_string(i % 2);
    Log::Warning(text);
    text.assign(text.size(), 'x');
  }
  Log::Error("The sequence has already started: try 0");
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0].message, "The sequence has already started: try 0");
  EXPECT_EQ(log.Lines()[1].message, "The sequence has already started: try 1");
  EXPECT_EQ(log.Lines()[2].message, "The sequence has already started: try 0");
  EXPECT_EQ(log.Lines()[3].level, LogLevel::Error);
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"The sequence has already started: try 0",
                                                      "The sequence has already started: try 1",
                                                      "The sequence has already started: try 0"}));
  EXPECT_EQ(log.Count(LogLevel::Warning, "try 0"), 2);
}

TEST(LogCapture, ClearStartsEmptyAndKeepsRecording) {
  LogCapture log;
  Log::Warning("a warning long enough to live on the heap, not in the string itself");
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  Log::Warning("a warning long enough to live on the heap, not in the string itself");
  Log::Info("short");
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "a warning long enough to live on the heap, not in the string itself");
  EXPECT_EQ(log.Lines()[1].message, "short");
}

// Texts are copied end to end into blocks of storage: many distinct ones, and one longer than
// any block, must all read back exactly, the earlier ones unmoved by the later ones.
TEST(LogCapture, ManyAndLongTextsReadBackExactly) {
  LogCapture log;
  std::vector<std::string> written;
  for (int i = 0; i < 600; ++i) written.push_back("distinct warning number " + std::to_string(i) + std::string(40, static_cast<char>('a' + i % 26)));
  written.insert(written.begin() + 300, std::string(40000, 'L') + "end");
  written.push_back("");
  for (const std::string& text : written) Log::Warning(text);
  const char* first = log.Lines()[0].message.data();
  for (const std::string& text : written) Log::Warning(text);  // repeats share the kept copies

  ASSERT_EQ(log.Lines().size(), 2 * written.size());
  EXPECT_EQ(log.Lines()[0].message.data(), first);
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(log.Lines()[i].message, written[i]) << i;
    EXPECT_EQ(log.Lines()[written.size() + i].message.data(), log.Lines()[i].message.data()) << i;
  }
}

}  // namespace
