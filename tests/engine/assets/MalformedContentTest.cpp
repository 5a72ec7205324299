#include <gtest/gtest.h>

#include <algorithm>

#include "FixtureTypes.h"
#include "engine/assets/ContentChecker.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace engine::assets {
namespace {

using namespace fixtures;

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

TEST(MalformedContent, EachFileGetsOneClearMessageAndNoTemplate) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  for (const auto& file : kMalformedFiles) {
    SCOPED_TRACE(file.path);
    core::LogCapture log;
    EXPECT_EQ(store->Load<Template>(file.path), nullptr);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " | " + errors.back());
    EXPECT_EQ(errors[0].rfind(file.message, 0), 0u) << errors[0];
  }
}

TEST(MalformedContent, AMalformedRecordNamesItsField) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  core::LogCapture log;
  EXPECT_EQ(store->Load<Tuning>("Bad/BadTuning"), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Bad/BadTuning.json: /speed: expected a number, found a string \"fast\"");
}

TEST(MalformedContent, EveryProblemOfAFileIsReported) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  std::vector<AssetError> errors;
  const auto text = R"({"postion": [0, 0, 0], "components": [{"type": "Marker", "fields": {"value": true, "labl": ""}}]})";
  AssetSource source{"Inline", "Inline.json", *store, errors};
  EXPECT_EQ(TemplateParser(source).Parse(nlohmann::json::parse(text)), nullptr);
  std::vector<std::string> paths;
  for (const auto& error : errors) paths.push_back(error.jsonPath);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"/components/0/fields/labl", "/components/0/fields/value", "/postion"}));
}

TEST(MalformedContent, AFileNestedAbsurdlyDeepIsRefusedWithoutCrashing) {
  const std::string deep = "{\"children\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  AssetError error;
  EXPECT_FALSE(JsonFile::Parse(deep, "Levels/Deep.json", error).has_value());
  EXPECT_EQ(error.Message(), "Levels/Deep.json: the file nests objects and arrays deeper than 256 levels");
}

TEST(MalformedContent, AFolderIsCheckedFileByFile) {
  auto store = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  ContentChecker good(*store);
  EXPECT_EQ(good.CheckTemplates("Templates"),
            (std::vector<std::string>{"Templates/Gate", "Templates/Level", "Templates/Screen", "Templates/WithConfig"}));
  good.CheckAsset<Tuning>("Configs/Tuning");
  EXPECT_TRUE(good.Errors().empty()) << good.Errors().front().Message();

  ContentChecker bad(*store);
  const auto checked = bad.CheckTemplates("Bad");
  // Every file of the folder has its own problem (a record file read as a template too).
  for (const auto& path : checked) {
    const bool reported = std::any_of(bad.Errors().begin(), bad.Errors().end(), [&](const AssetError& e) {
      return e.Message().find(path + ".json") != std::string::npos || e.Message().find("\"" + path + "\"") != std::string::npos;
    });
    EXPECT_TRUE(reported) << path;
  }
  EXPECT_GE(bad.Errors().size(), checked.size());
  bad.CheckTemplates("../Bad");
  bad.CheckTemplates("Nowhere");
  EXPECT_NE(bad.Errors()[bad.Errors().size() - 2].problem.find("leaves"), std::string::npos);
  EXPECT_EQ(bad.Errors().back().problem, "there is no folder \"Nowhere\" in the content folder");
}

}  // namespace
}  // namespace engine::assets
