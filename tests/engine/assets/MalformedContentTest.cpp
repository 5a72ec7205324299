/*
 * Feeds broken content to the template parser, the JSON reader, the UTF-8 scan and the folder
 * checker, and pins the problems that come back. Tests that go through ResourceStore::Load read
 * them from a LogCapture, which must exist before the load. Tests that call the parser or
 * JsonFile::Parse directly hand in an AssetError, or a vector of them, and look at it afterwards.
 * Some cases hold valid input, to show that the checks do not refuse too much.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FixtureTypes.h"
#include "engine/assets/ContentChecker.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateParser.h"
#include "engine/assets/TextSafety.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace engine::assets {
namespace {

using namespace fixtures;

// The path has no extension, as Load expects it, while the message starts with the file name
// including ".json". JSON paths in the messages are JSON Pointers, so a slash inside a key is
// written "~1": the override key "Frame/Nope" appears as "Frame~1Nope".
struct MalformedFile {
  const char* path;
  const char* message;  // the start of the one error line, up to and including the problem
};

// Each file has exactly one problem; loading reports it as one line naming the file, the
// JSON path and the problem, and gives no template.
const MalformedFile kMalformedFiles[] = {
    {"Bad/InvalidJson", "Bad/InvalidJson.json: invalid JSON at line 3, column 14: unexpected '}' where a value belongs"},
    {"Bad/NotAnObject", "Bad/NotAnObject.json: a template is an object"},
    {"Bad/UnknownKey", "Bad/UnknownKey.json: /postion: unknown key \"postion\" of an object (did you mean \"position\"?)"},
    {"Bad/UnknownComponent", "Bad/UnknownComponent.json: /components/0/type: unknown component \"Markr\" (did you mean \"Marker\"?)"},
    {"Bad/AbstractComponent", "Bad/AbstractComponent.json: /components/0/type: the component class \"ScreenBase\" is abstract"},
    {"Bad/UnknownField", "Bad/UnknownField.json: /components/0/fields/valeu: unknown field \"valeu\" of Marker"},
    {"Bad/WrongType", "Bad/WrongType.json: /components/0/fields/value: expected a whole number, found a string \"three\""},
    {"Bad/BadEnum",
     "Bad/BadEnum.json: /children/0/components/0/fields/tuning/mood: \"Sleepy\" is not a value of Mood (Calm, Angry)"},
    {"Bad/BadLayer", "Bad/BadLayer.json: /layer: unknown layer \"Lava\""},
    {"Bad/BadMask", "Bad/BadMask.json: /components/0/fields/mask/1: unknown layer \"Lava\""},
    {"Bad/UnresolvedReference",
     "Bad/UnresolvedReference.json: /components/0/fields/target: the reference \"Head/Nose\" does not resolve"},
    {"Bad/ReferenceToMissingComponent",
     "Bad/ReferenceToMissingComponent.json: /components/0/fields/peer: the reference \"Head#Marker\" does not resolve: "
     "\"Head\" has no Marker component"},
    {"Bad/ReferenceWrongKind",
     "Bad/ReferenceWrongKind.json: /components/0/fields/trigger: the reference \"Head\" does not resolve: \"Head\" has no "
     "component usable as ITrigger"},
    {"Bad/MissingAsset", "Bad/MissingAsset.json: /components/0/fields/config: missing asset \"Configs/Nope\""},
    {"Bad/PathOutside", "Bad/PathOutside.json: /components/0/fields/config: the resource path \"../Outside\" leaves"},
    {"Bad/MissingTemplate", "Bad/MissingTemplate.json: /children/0/template: missing asset \"Templates/Nope\""},
    {"Bad/SelfInclude",
     "Bad/SelfInclude.json: /children/0/template: \"Bad/SelfInclude\" includes itself (Bad/SelfInclude -> Bad/SelfInclude)"},
    {"Bad/CycleA",
     "Bad/CycleA.json: /children/0/template: cannot load template \"Bad/CycleB\": Bad/CycleB.json: /children/0/template: "
     "\"Bad/CycleA\" includes itself (Bad/CycleA -> Bad/CycleB -> Bad/CycleA)"},
    {"Bad/OverrideMissingObject",
     "Bad/OverrideMissingObject.json: /children/0/overrides/Frame~1Nope#Marker: there is no object \"Frame/Nope\" in "
     "template \"Templates/Gate\""},
    {"Bad/OverrideMissingComponent",
     "Bad/OverrideMissingComponent.json: /children/0/overrides/Frame~1Sensor#Marker: \"Frame/Sensor\" of template "
     "\"Templates/Gate\" has no Marker component"},
    {"Bad/OverrideUnknownField",
     "Bad/OverrideUnknownField.json: /children/0/overrides/#Marker/valu: unknown field \"valu\" of Marker"},
};

// One store serves the whole table, so a file that failed earlier must not disturb a later one.
// The log capture is new in each round, which lets the count start from zero. For an include cycle
// the one line nests the message of the inner template: CycleA reports that CycleB cannot load,
// and quotes CycleB's own problem with the full chain.
TEST(MalformedContent, EachFileGetsOneClearMessageAndNoTemplate) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  for (const auto& file : kMalformedFiles) {
    SCOPED_TRACE(file.path);
    core::LogCapture log;
    EXPECT_EQ(store->Load<Template>(file.path), nullptr);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " | " + errors.back());
    // rfind with position 0 can match at index 0 alone, so this tests for a prefix. The rest of
    // the line, such as a list of known fields, may change without breaking the table.
    EXPECT_EQ(errors[0].rfind(file.message, 0), 0u) << errors[0];
  }
}

TEST(MalformedContent, AMalformedRecordNamesItsField) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  core::LogCapture log;
  // A record is the root of its file, so the pointer is just "/speed", without the
  // "/components/0/fields" that a template would put in front. The whole line is compared here,
  // not a prefix.
  EXPECT_EQ(store->Load<Tuning>("Bad/BadTuning"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Bad/BadTuning.json: /speed: expected a number, found a string \"fast\"");
}

TEST(MalformedContent, EveryProblemOfAFileIsReported) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  std::vector<AssetError> errors;
  // Three separate mistakes: a misspelled object key, a boolean where a whole number belongs, and
  // a misspelled field. The parser has to go on after the first one for all three to show up.
  const auto text = R"({"postion": [0, 0, 0], "components": [{"type": "Marker", "fields": {"value": true, "labl": ""}}]})";
  // The source refers to the errors vector, so the vector is declared first and is read once Parse
  // has returned.
  AssetSource source{"Inline", "Inline.json", *store, errors};
  EXPECT_EQ(TemplateParser(source).Parse(nlohmann::json::parse(text)), nullptr);
  std::vector<std::string> paths;
  for (const auto& error : errors) paths.push_back(error.jsonPath);
  // Sorting leaves the order of reporting out of this test, so it checks just which problems are
  // found.
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"/components/0/fields/labl", "/components/0/fields/value", "/postion"}));
}

// A key close to a known one gets a suggestion, otherwise the keys allowed at that place are
// listed. In the first case "nmae" is near "name", while "zzz" and "overrides" get the full list.
// "overrides" is refused there because it belongs to a template instance, not to a plain object.
// The last case shows that an override accepts fewer keys than an object does: no components or
// children.
TEST(MalformedContent, EachKindOfEntryNamesTheKeysItDoesNotKnow) {
  const std::string objectKeys = "name, active, layer, position, rotation, scale, components, children";
  const struct {
    const char* text;
    std::vector<std::string> messages;  // in the order they are reported
  } cases[] = {
      {R"({"zzz": 1, "nmae": "A", "name": "B", "overrides": {}})",
       {"/nmae: unknown key \"nmae\" of an object (did you mean \"name\"?)",
        "/overrides: unknown key \"overrides\" of an object (expected " + objectKeys + ")",
        "/zzz: unknown key \"zzz\" of an object (expected " + objectKeys + ")"}},
      {R"({"components": [{"type": "Sensor", "feilds": {}, "enabled": true}]})",
       {"/components/0/feilds: unknown key \"feilds\" of a component (did you mean \"fields\"?)"}},
      {R"({"children": [{"name": "C", "children": [{"template": "Templates/Gate", "overides": {}, "position": [0, 0, 0]}]}]})",
       {"/children/0/children/0/overides: unknown key \"overides\" of a template instance (did you mean \"overrides\"?)"}},
      {R"({"children": [{"template": "Templates/Gate", "overrides": {"Frame": {"position": [0, 0, 0], "children": []}}}]})",
       {"/children/0/overrides/Frame/children: unknown key \"children\" of an object override (expected name, active, "
        "layer, position, rotation, scale)"}},
  };
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  for (const auto& c : cases) {
    std::vector<AssetError> errors;
    AssetSource source{"Inline", "Inline.json", *store, errors};
    EXPECT_EQ(TemplateParser(source).Parse(nlohmann::json::parse(c.text)), nullptr) << c.text;
    // Compared unsorted, so the order counts. nlohmann::json keeps object keys sorted, which is
    // why "/nmae" comes before "/zzz" although the text has them the other way round.
    std::vector<std::string> messages;
    for (const auto& error : errors) messages.push_back(error.jsonPath + ": " + error.problem);
    EXPECT_EQ(messages, c.messages) << c.text;
  }
}

TEST(MalformedContent, AFileNestedAbsurdlyDeepIsRefusedWithoutCrashing) {
  // 100000 open brackets would overflow the stack of a reader that recursed once per level without
  // a limit. The brackets are balanced, so the depth is the sole reason to refuse the text.
  const std::string deep = "{\"children\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  AssetError error;
  EXPECT_FALSE(JsonFile::Parse(deep, "Levels/Deep.json", error).has_value());
  EXPECT_EQ(error.Message(), "Levels/Deep.json: the file nests objects and arrays deeper than 256 levels");
}

// JsonFile::Parse must build the same document as nlohmann's own parser, including comments
// skipped, escapes decoded and empty containers kept. 18446744073709551615 is 2^64 - 1, which fits
// an unsigned 64-bit integer but not a signed one, so a reader that handled signed numbers alone
// would lose it.
TEST(MalformedContent, AParsedFileIsExactlyTheLibrarysOwnDocument) {
  const std::string text = R"(// a comment
    {"n": null, "t": true, "f": false, "i": -7, "u": 18446744073709551615, "d": 0.1, "e": 1e-300,
     "s": "a\u00e9\n", "empty": {}, "none": [], /* another */
     "nested": [[1, [2, {"k": [3, {"deep": "x"}]}]], {"a": {"b": {"c": []}}}], "z": "last"})";
  AssetError error;
  const auto parsed = JsonFile::Parse(text, "Doc.json", error);
  ASSERT_TRUE(parsed.has_value()) << error.Message();
  // The arguments after the text are no callback, exceptions on and comments ignored. Without the
  // last one the library would throw at the first comment.
  const nlohmann::json expected = nlohmann::json::parse(text, nullptr, true, true);
  EXPECT_EQ(*parsed, expected);
  // The library's == treats the integer 1 and the float 1.0 as equal, whereas dump writes "1" and
  // "1.0", so the text reveals a number stored as the wrong kind.
  EXPECT_EQ(parsed->dump(), expected.dump());  // the same kinds of number, too
}

// The pointer must lead to the place of the problem. An overlong key is not put into it: after the
// key "a" the pointer still ends in "/a", and in an object with no earlier key it ends in an empty
// part, "/k/". In the last case "~" is escaped as "~0" and "/" as "~1", so the key "x~/y" becomes
// "x~0~1y".
TEST(MalformedContent, AProblemInsideAFileIsReportedAtItsPointer) {
  const std::string longText(5000, 'x');
  const struct {
    std::string text;
    const char* pointer;
    const char* problem;
  } cases[] = {
      {R"({"a": [1, {"b": 1, "b": 2}]})", "/a/1/b", "the key \"b\" is written twice in one object"},
      {R"({"a": 1, "c": {"d": [0, 0, ")" + longText + R"("]}})", "/c/d/2", "a string of 5000 bytes is longer"},
      {R"({"a": 1, ")" + longText + R"(": 2})", "/a", "a key of 5000 bytes is longer"},
      {R"({"k": {")" + longText + R"(": 1}})", "/k/", "a key of 5000 bytes is longer"},
      {R"([{"x~/y": {"x~/y": 1, "x~/y": 2}}])", "/0/x~0~1y/x~0~1y", "the key \"x~/y\" is written twice"},
  };
  for (const auto& c : cases) {
    AssetError error;
    EXPECT_FALSE(JsonFile::Parse(c.text, "Doc.json", error).has_value()) << c.pointer;
    EXPECT_EQ(error.jsonPath, c.pointer);
    // A prefix test again, so the cases need not repeat how the message goes on after "is longer".
    EXPECT_EQ(error.problem.rfind(c.problem, 0), 0u) << error.problem;
  }
}

TEST(MalformedContent, TheFirstByteThatIsNotUtf8IsFoundWhereverItLies) {
  // Runs of ASCII are passed eight bytes at a time: a bad byte at each place of such a run,
  // and sequences that straddle or end it, are found as one byte at a time finds them.
  for (std::size_t at = 0; at < 20; ++at) {
    // Twenty bytes make two full groups of eight and a tail of four, so the positions cover the
    // first and last byte of a group as well as the leftover bytes. 0xFF occurs nowhere in UTF-8,
    // while 0x7F is the highest ASCII value and must pass.
    std::string text(20, 'a');
    text[at] = '\xFF';
    EXPECT_EQ(TextSafety::FirstInvalidUtf8(text), at);
    text[at] = '\x7F';
    EXPECT_EQ(TextSafety::FirstInvalidUtf8(text), std::string::npos);
  }
  for (std::size_t at = 0; at + 2 <= 20; ++at) {
    std::string text(20, 'a');
    // A valid two-byte sequence at positions 0 to 18. At 7 its bytes lie at 7 and 8, on both sides
    // of the first group boundary, and at 18 it ends the text.
    text.replace(at, 2, "\xC3\xA9");
    EXPECT_EQ(TextSafety::FirstInvalidUtf8(text), std::string::npos) << at;
    text[at + 1] = 'a';  // a lead byte without its continuation
    // The lead byte is reported, not the letter after it that breaks the sequence.
    EXPECT_EQ(TextSafety::FirstInvalidUtf8(text), at);
  }
  // 0xE2 opens a three-byte sequence of which two bytes are there. The result is 16, where the
  // sequence starts, not the end of the text.
  EXPECT_EQ(TextSafety::FirstInvalidUtf8(std::string(16, 'a') + "\xE2\x82"), 16u);  // cut off at the end
  EXPECT_EQ(TextSafety::FirstInvalidUtf8(""), std::string::npos);
}

TEST(MalformedContent, AFolderIsCheckedFileByFile) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  ContentChecker good(*store);
  // The checker returns the paths it looked at, without extension and in a fixed order, whether or
  // not they had problems. The problems themselves collect in Errors().
  EXPECT_EQ(good.CheckTemplates("Templates"),
            (std::vector<std::string>{"Templates/Gate", "Templates/Level", "Templates/Screen", "Templates/WithConfig"}));
  good.CheckAsset<Tuning>("Configs/Tuning");
  EXPECT_TRUE(good.Errors().empty()) << good.Errors().front().Message();

  ContentChecker bad(*store);
  // The checker goes on after a broken template, so one call collects the problems of the whole
  // folder.
  const auto checked = bad.CheckTemplates("Bad");
  // Every file of the folder has its own problem (a record file read as a template too).
  for (const auto& path : checked) {
    const bool reported = std::any_of(bad.Errors().begin(), bad.Errors().end(), [&](const AssetError& e) {
      // A path counts as reported when it appears as a file name or in quotes. The second form is
      // needed where the message of another file names it, as an include cycle does.
      return e.Message().find(path + ".json") != std::string::npos || e.Message().find("\"" + path + "\"") != std::string::npos;
    });
    EXPECT_TRUE(reported) << path;
  }
  // At least one error per file, not exactly one: a file can add several problems of its own.
  EXPECT_GE(bad.Errors().size(), checked.size());
  bad.CheckTemplates("../Bad");
  bad.CheckTemplates("Nowhere");
  // Relies on the two calls above adding one error each, in that order: the path that leaves the
  // folder is second to last and the unknown folder is last.
  EXPECT_NE(bad.Errors()[bad.Errors().size() - 2].problem.find("leaves"), std::string::npos);
  EXPECT_EQ(bad.Errors().back().problem, "there is no folder \"Nowhere\" in the content folder");
}

}  // namespace
}  // namespace engine::assets
