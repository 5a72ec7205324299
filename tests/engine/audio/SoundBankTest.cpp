/*
 * Builds sound banks from JSON and checks both sides of the result: the clips, events and music
 * that can be looked up, and the errors collected in the caller's vector. Bad input does not stop
 * the bank from being built, so the tests look at errors and bank together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundBank.h"

namespace {

using engine::audio::SoundBank;

// Throws on malformed text, so a slip in a test's own JSON fails that test at once rather than
// showing up as a bank error.
nlohmann::json Parse(const char* text) { return nlohmann::json::parse(text); }

TEST(SoundBank, SoundsEventsAndMusicComeFromTheirRecipes) {
  std::vector<engine::assets::AssetError> errors;
  const SoundBank bank = SoundBank::FromJson(Parse(R"({
      "sampleRate": 8000, "masterVolume": 0.5,
      "sounds": {"Beep": {"notes": [{"wave": "square", "from": 440, "seconds": 0.5}, {"seconds": 0.25}]},
                 "Hum": {"peak": 0.2, "notes": [{"wave": "triangle", "from": 110, "seconds": 2}]}},
      "events": {"eat": {"sound": "Beep", "volume": 0.3}, "cut": {"sound": "Beep"}},
      "music": {"sound": "Hum", "volume": 0.1}})"),
                                             "Configs/Sounds.json", errors);
  // The message is evaluated only on failure, that is, when there is a first error to show.
  EXPECT_TRUE(errors.empty()) << errors.front().Message();
  EXPECT_EQ(bank.SampleRate(), 8000);
  EXPECT_FLOAT_EQ(bank.MasterVolume(), 0.5f);
  ASSERT_NE(bank.Sound("Beep"), nullptr);
  // Two notes of 0.5 s and 0.25 s at 8000 samples a second: 4000 + 2000. The second gives nothing
  // but its length, so the other settings of a note are optional.
  EXPECT_EQ(bank.Sound("Beep")->samples.size(), 6000u);
  ASSERT_NE(bank.ForEvent("eat"), nullptr);
  // The same clip object, not a copy: events share the clip rendered for their sound.
  EXPECT_EQ(bank.ForEvent("eat")->clip, bank.Sound("Beep"));
  EXPECT_FLOAT_EQ(bank.ForEvent("eat")->volume, 0.3f);
  // "cut" names no volume and gets full volume.
  EXPECT_FLOAT_EQ(bank.ForEvent("cut")->volume, 1.0f);
  // An event the JSON does not mention gives null, not an error.
  EXPECT_EQ(bank.ForEvent("bite"), nullptr);
  EXPECT_EQ(bank.Music().clip, bank.Sound("Hum"));
}

// Each problem is reported with the file and where in it; what is wrong is left out and the
// rest still plays.
TEST(SoundBank, ProblemsNameTheFileAndThePlaceAndSpareTheRest) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Every message starts with the file, then the path to the faulty value inside it. In the length
  // case each note of 40 s is accepted by itself; only their sum of 80 s breaks the limit.
  const Case cases[] = {
      {R"({"sounds": {"Bad": {"notes": [{"wave": "kazoo"}]}}})",
       R"(Configs/Sounds.json: /sounds/Bad/notes/0/wave: expected "sine", "square", "triangle", "saw" or "noise", found "kazoo")"},
      {R"({"sounds": {"Bad": {"notes": [{"from": 5}]}}})",
       "Configs/Sounds.json: /sounds/Bad/notes/0/from: expected a number from 20 to 20000, found 5"},
      {R"({"sounds": {"Bad": {"notes": []}}})",
       R"(Configs/Sounds.json: /sounds/Bad: expected an object with a non-empty list of "notes")"},
      {R"({"sounds": {"Bad": {"notes": [{"seconds": 40}, {"seconds": 40}]}}})",
       "Configs/Sounds.json: /sounds/Bad/notes: the notes last 80 s, more than 60 s"},
      {R"({"events": {"eat": {"sound": "Missing"}}})",
       R"(Configs/Sounds.json: /events/eat/sound: there is no sound "Missing" under "sounds")"},
      {R"({"events": {"eat": {"sound": "Good", "volume": 2}}})",
       "Configs/Sounds.json: /events/eat/volume: expected a number from 0 to 1, found 2"},
      {R"({"music": "Good"})", R"(Configs/Sounds.json: /music: expected {"sound": name, "volume": 0..1})"},
      {R"({"masterVolume": "loud"})", R"(Configs/Sounds.json: /masterVolume: expected a number, found "loud")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    nlohmann::json json = Parse(c.json);
    // Put into every case before the bank is built, as some events and the music refer to it.
    // Indexing creates "sounds" where a case has none.
    json["sounds"]["Good"] = Parse(R"({"notes": [{"seconds": 0.1}]})");
    std::vector<engine::assets::AssetError> errors;
    const SoundBank bank = SoundBank::FromJson(json, "Configs/Sounds.json", errors);
    // Exactly one, so a single fault must not set off further errors. Fatal because errors[0] is
    // read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message(), c.message);
    EXPECT_NE(bank.Sound("Good"), nullptr);
    EXPECT_EQ(bank.Sound("Bad"), nullptr);
  }
}

TEST(SoundBank, AMissingOrBrokenFileIsReportedAndPlaysNothing) {
  std::vector<engine::assets::AssetError> errors;
  // The first path is the one opened, the second the name used in messages; the check below looks
  // for the second.
  const SoundBank bank = SoundBank::Load("/nonexistent/Sounds.json", "Configs/Sounds.json", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Message().find("Configs/Sounds.json"), std::string::npos) << errors[0].Message();
  // The bank can still be questioned after a failed load: lookups give null.
  EXPECT_EQ(bank.ForEvent("eat"), nullptr);
  EXPECT_EQ(bank.Music().clip, nullptr);
}

}  // namespace
