/*
 * Exercises the reading of animation controller assets from JSON, from a good fixture down to
 * documents with a single mistake. A successful load gives an asset whose states, clips and
 * transitions refer to each other by index. A failed one gives null and fills the caller's error
 * list with messages that carry the file name and, for mistakes inside the document, the JSON
 * path. Clip tracks are also built by hand here, to pin down when a track or a whole clip may be
 * treated as holding still.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/BitwiseEqual.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"

namespace engine::animation {
namespace {

TEST(AnimationControllerAssetTest, ReadsStatesClipsAndTransitionsWithAnyStateFirst) {
  std::vector<assets::AssetError> errors;
  const auto asset = AnimationControllerAsset::Load(std::string(COIL_TEST_SOURCE_DIR) + "/fixtures/Animations/Head.json", errors);
  ASSERT_NE(asset, nullptr);
  EXPECT_TRUE(errors.empty());
  // The default state is an index into the states, as are a transition's target and the result of
  // FindState, so each check goes through the vector to reach a name.
  EXPECT_EQ(asset->states[asset->defaultState].name, "Idle");
  ASSERT_EQ(asset->parameters.size(), 3u);
  EXPECT_EQ(asset->parameters[1].hash, AnimationController::HashName("StartFail"));
  EXPECT_EQ(asset->parameters[1].kind, ParameterKind::Trigger);
  // The order matters: a transition from any state has to stand ahead of those that leave one
  // particular state.
  EXPECT_EQ(asset->transitions.front().from, TransitionDefinition::kAnyState);
  EXPECT_EQ(asset->states[asset->transitions.front().to].name, "Fail");
  const AnimationClip& open = asset->clips[asset->states[asset->FindState("Open")].clip];
  EXPECT_EQ(open.tracks[0].path, "Model/Jaw");
  EXPECT_EQ(open.tracks[0].property, ClipProperty::LocalRotation);
  // The jaw turns evenly to 40 degrees over the one-second clip, so a quarter of the way in it
  // stands at 10.
  EXPECT_FLOAT_EQ(open.tracks[0].Sample(0.25f).x, 10.0f);
}

// A track said to hold one value is skipped past the clip time: sampling it anywhere, between
// its keys and outside them, must give exactly the bits of its value. Keys whose blend would
// change the bits (a negative zero turns positive) or that differ are not held.
TEST(AnimationControllerAssetTest, ATrackHoldsOneValueOnlyWhereEverySampleIsThatValue) {
  struct Case {
    const char* what;
    std::vector<common::Vec3> values;
    bool holds;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One key of negative zero holds because there is nothing to blend with it, while two such keys
  // do not. A track without keys counts as holding too.
  const Case cases[] = {
      {"closed jaw", {{0, 0, 0}, {0, 0, 0}}, true},
      {"open jaw, three keys", {{35, 0, 0}, {35, 0, 0}, {35, 0, 0}}, true},
      {"one key", {{-0.0f, 7, 1}}, true},
      {"no key", {}, true},
      {"a negative zero", {{-0.0f, 1, 1}, {-0.0f, 1, 1}}, false},
      {"not a number", {{nan, 0, 0}, {nan, 0, 0}}, false},
      {"moves", {{0, 0, 0}, {8, 0, 0}}, false},
      {"moves back", {{35, 0, 0}, {8, 0, 0}, {35, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    ClipTrack track;
    // Keys sit 0.2 s apart, so three of them lie at 0, 0.2 and 0.4.
    for (std::size_t i = 0; i < c.values.size(); ++i) track.keys.push_back({0.2f * static_cast<float>(i), c.values[i]});
    EXPECT_EQ(track.HoldsOneValue(), c.holds) << c.what;
    if (!c.holds) continue;
    const common::Vec3 held = track.Sample(0.0f);
    // The sweep from -0.5 to about 1.0 starts before the first key and ends well after the last.
    // Bits are compared because == takes -0.0 and 0.0 for the same number.
    for (float time = -0.5f; time < 1.0f; time += 0.01f)
      ASSERT_TRUE(common::BitwiseEqual(track.Sample(time), held)) << c.what << " at " << time;
  }
  // A clip holds one pose only while each of its tracks holds one value. The second track starts
  // with a single key, which holds; a second key that differs only in z, 4 against 3, is enough to
  // end that for the whole clip.
  AnimationClip clip;
  clip.tracks.resize(2);
  clip.tracks[0].keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}};
  clip.tracks[1].keys = {{0.0f, {1, 2, 3}}};
  EXPECT_TRUE(clip.HoldsOnePose());
  clip.tracks[1].keys.push_back({1.0f, {1, 2, 4}});
  EXPECT_FALSE(clip.HoldsOnePose());
}

struct BadAsset {
  const char* json;
  const char* expected;  // part of the error line
};

class AnimationControllerAssetErrorTest : public ::testing::TestWithParam<BadAsset> {};

// FromJson gets a document that is already parsed, so the file name passed with it serves as the
// label that errors carry.
TEST_P(AnimationControllerAssetErrorTest, NamesTheSourcePathAndProblem) {
  std::vector<assets::AssetError> errors;
  const auto asset =
      AnimationControllerAsset::FromJson(nlohmann::json::parse(GetParam().json), "Animations/Head.json", errors);
  EXPECT_EQ(asset, nullptr);
  ASSERT_FALSE(errors.empty());
  // One mistake may lead to more than one error, so the expected text may be in any of them, while
  // the file name is checked on the first.
  bool found = false;
  for (const assets::AssetError& error : errors)
    found = found || error.Message().find(GetParam().expected) != std::string::npos;
  EXPECT_TRUE(found) << errors.front().Message();
  EXPECT_EQ(errors.front().file, "Animations/Head.json");
}

// A path of "/" means the document itself, and array positions in paths count from 0. Cases about
// clips, parameters or transitions still carry a valid state "A", so that the missing-state error
// does not take the place of the one under test.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationControllerAssetErrorTest,
    ::testing::Values(
        BadAsset{R"([1, 2])", "/: expected an object"},
        BadAsset{R"({})", "/: missing \"states\""},
        BadAsset{R"({"states": []})", "/states: a controller needs at least one state"},
        BadAsset{R"({"states": [{"name": "A", "clip": "Nope"}]})", "/states/0/clip: no clip named \"Nope\""},
        BadAsset{R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState: no state named \"B\""},
        BadAsset{R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}]})",
                 "/parameters/0/type: unknown parameter type \"float\""},
        BadAsset{R"({"clips": [{"name": "C", "length": "long"}], "states": [{"name": "A"}]})",
                 "/clips/0/length: expected a number"},
        BadAsset{R"({"clips": [{"name": "C", "length": 1, "tracks": [{"property": "localColor", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}],
                    "states": [{"name": "A"}]})",
                 "/clips/0/tracks/0/property: unknown property \"localColor\""},
        BadAsset{R"({"clips": [{"name": "C", "length": 1, "tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 2]}]}]}],
                    "states": [{"name": "A"}]})",
                 "/clips/0/tracks/0/keys/0/value: expected an array of three numbers"},
        BadAsset{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
                 "/transitions/0: a transition needs conditions or an exit time"},
        BadAsset{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "X"}]}]})",
                 "/transitions/0/conditions/0/parameter: no parameter named \"X\""},
        BadAsset{R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}],
                    "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "B"}]}]})",
                 "a bool condition needs \"value\""}));

// Covers both forms of Load: one collects AssetError records, the other finished message strings.
// Each failure must add exactly one entry.
TEST(AnimationControllerAssetTest, MissingOrMalformedFileIsReportedWithItsName) {
  std::vector<assets::AssetError> errors;
  EXPECT_EQ(AnimationControllerAsset::Load("/nonexistent/Head.json", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Message(), "/nonexistent/Head.json: cannot open the file");

  std::vector<std::string> messages;
  // This source file serves as input that can be opened but is not JSON, which tells a parse
  // failure apart from a missing file.
  EXPECT_EQ(AnimationControllerAsset::Load(std::string(COIL_TEST_SOURCE_DIR) + "/AnimationControllerAssetTest.cpp", messages),
            nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("AnimationControllerAssetTest.cpp: not valid JSON"), std::string::npos);
}

}  // namespace
}  // namespace engine::animation
