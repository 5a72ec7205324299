/*
 * Checks how described fields move between JSON and C++ objects: reading, writing, copying and
 * reporting bad values. Each class lists its fields once in DescribeFields, and that list drives
 * the reading, writing and copying tested here. The fixture registers the sample component, record
 * and enum, whose names then appear in error messages. Round trips compare the written JSON, while
 * the error tests look at the file, path and wording of a failure and at the field it left behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"

namespace engine::assets {
namespace {

using common::Vec3;
using Json = nlohmann::json;

// Large is 5 and not 1, so its value differs from its position in the list and mixing up the two
// would show.
enum class Kind { Small = 0, Large = 5 };

struct Timing {
  float delay = 0.0f;
  int repeats = 1;
  // The strings are the JSON keys, and each call returns the list so that the next can be chained
  // on.
  static void DescribeFields(FieldList<Timing>& f) { f.Field("delay", &Timing::delay).Field("repeats", &Timing::repeats); }
};

// Holds a field for each kind of value the reader deals with, down to object references and a
// shared asset.
class Sample : public core::Component {
 public:
  static void DescribeFields(FieldList<Sample>& f) {
    f.Field("flag", &Sample::flag)
        .Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("label", &Sample::label)
        .Field("offset", &Sample::offset)
        .Field("tilt", &Sample::tilt)
        .Field("ease", &Sample::ease)
        .Field("kind", &Sample::kind)
        .Field("steps", &Sample::steps)
        .Field("timing", &Sample::timing)
        .Field("layer", &Sample::layer)
        .LayerMask("layerMask", &Sample::layerMask)
        .Layer("targetLayer", &Sample::targetLayer)
        .Field("target", &Sample::target)
        .Field("peer", &Sample::peer)
        .Field("config", &Sample::config);
  }

  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  Vec3 offset;
  common::Quat tilt;
  common::Curve ease;
  Kind kind = Kind::Small;
  std::vector<Timing> steps;
  Timing timing;
  common::LayerType layer = common::LayerType::Default;
  common::LayerMask layerMask = 0;
  int targetLayer = 0;
  core::Handle<core::SceneObject> target;
  core::Handle<Sample> peer;
  // Refers to a shared record by path, unlike timing above, whose values are written in place.
  std::shared_ptr<const Timing> config;
};

class DerivedSample : public Sample {
 public:
  // Inherit puts the base class's fields ahead of the ones added after it.
  static void DescribeFields(FieldList<DerivedSample>& f) { f.Inherit<Sample>().Field("extra", &DerivedSample::extra); }
  int extra = 0;
};

class ReflectionTest : public ::testing::Test {
 protected:
  ReflectionTest() {
    registry.AddComponent<Sample>("Sample");
    registry.AddRecord<Timing>("Timing");
    registry.AddEnum<Kind>("Kind", {{"Small", Kind::Small}, {"Large", Kind::Large}});
  }

  // Reads into the caller's object and returns the errors by value, because the context that
  // gathers them ends with this function.
  std::vector<AssetError> Read(const Json& fields, Sample& target) {
    // The null loader means that config cannot be loaded here, and the last argument is put in
    // front of each error's path, as if the fields stood inside a template.
    ReadContext context(registry, nullptr, "Templates/Sample.json", "/components/0/fields");
    ReadFieldsFrom(FieldsOf<Sample>(), &target, fields, context, "Sample");
    return context.Errors();
  }

  TypeRegistry registry;
};

// Leaves out target, peer and config, which need a template or a loader to be read. The two keys
// of "ease" show both spellings: a bare pair, and an object with tangents.
const Json kFullSample = Json::parse(R"({
  "flag": true, "count": -3, "speed": 2.5, "label": "gate",
  "offset": [1, 2, 3], "tilt": [0, 90, 0],
  "ease": [[0, 0], {"time": 1, "value": 2, "inTangent": 0.5, "outTangent": 0.5}],
  "kind": "Large",
  "steps": [{"delay": 0.5}, {"repeats": 4}],
  "timing": {"delay": 1.5, "repeats": 2},
  "layer": "Food",
  "layerMask": ["Ground", "Obstacles"],
  "targetLayer": "SnakePart"
})");

TEST_F(ReflectionTest, ReadsEveryFieldKind) {
  Sample s;
  EXPECT_TRUE(Read(kFullSample, s).empty());
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.count, -3);
  EXPECT_FLOAT_EQ(s.speed, 2.5f);
  EXPECT_EQ(s.label, "gate");
  EXPECT_EQ(s.offset, Vec3(1, 2, 3));
  // A turn of 90 about y carries forward onto +x, which shows that the three numbers are taken as
  // angles in degrees.
  const Vec3 turned = s.tilt * Vec3::Forward();
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
  ASSERT_EQ(s.ease.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(s.ease.Evaluate(1.0f), 2.0f);
  EXPECT_FLOAT_EQ(s.ease.Keys()[1].inTangent, 0.5f);
  EXPECT_EQ(s.kind, Kind::Large);
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_FLOAT_EQ(s.steps[0].delay, 0.5f);
  EXPECT_EQ(s.steps[0].repeats, 1);  // left out: keeps its default
  EXPECT_EQ(s.steps[1].repeats, 4);
  EXPECT_FLOAT_EQ(s.timing.delay, 1.5f);
  EXPECT_EQ(s.layer, common::LayerType::Food);
  // Each name in the list adds its bit to the mask.
  EXPECT_EQ(s.layerMask, common::MaskOf(common::LayerType::Ground) | common::MaskOf(common::LayerType::Obstacles));
  EXPECT_EQ(s.targetLayer, 9);
}

TEST_F(ReflectionTest, WritesBackWhatItReads) {
  Sample first;
  ASSERT_TRUE(Read(kFullSample, first).empty());
  WriteContext writer(registry);
  const Json written = WriteFieldsTo(FieldsOf<Sample>(), &first, writer);
  EXPECT_EQ(written["kind"], "Large");
  EXPECT_EQ(written["layer"], "Food");
  // A mask does not remember the order of the names it was read from, so Obstacles comes first
  // here although the source began with Ground.
  EXPECT_EQ(written["layerMask"], Json::parse(R"(["Obstacles", "Ground"])"));

  Sample second;
  ASSERT_TRUE(Read(written, second).empty());
  // Writing, reading and writing again must give the same document, which would show a field lost
  // or changed on the way.
  EXPECT_EQ(WriteFieldsTo(FieldsOf<Sample>(), &second, writer), written);
  EXPECT_EQ(second.ease, first.ease);
  EXPECT_EQ(second.steps.size(), 2u);
}

TEST_F(ReflectionTest, InheritedFieldsComeFirstAndReachTheBase) {
  // The class is not registered in this test; its field list comes from the type itself.
  DerivedSample d;
  ReadContext context(registry, nullptr, "x.json");
  ReadFieldsFrom(FieldsOf<DerivedSample>(), &d, Json::parse(R"({"count": 4, "extra": 7})"), context, "DerivedSample");
  EXPECT_TRUE(context.Errors().empty());
  // The object handed over is the derived one, so a field described by the base must still land in
  // the Sample part of it.
  EXPECT_EQ(d.count, 4);
  EXPECT_EQ(d.extra, 7);
  EXPECT_EQ(FieldsOf<DerivedSample>().front().name, "flag");
}

TEST_F(ReflectionTest, CopyCopiesEveryField) {
  Sample source;
  ASSERT_TRUE(Read(kFullSample, source).empty());
  Sample target;
  CopyContext copy;
  CopyFields(FieldsOf<Sample>(), &target, &source, copy);
  WriteContext writer(registry);
  // Compares the two objects through their JSON, so a field that was described but not copied
  // would show as a difference.
  EXPECT_EQ(WriteFieldsTo(FieldsOf<Sample>(), &target, writer), WriteFieldsTo(FieldsOf<Sample>(), &source, writer));
}

struct BadValue {
  const char* json;
  const char* path;
  // Only part of the message, so a case need not spell out its full wording.
  const char* problem;
};

TEST_F(ReflectionTest, EachBadValueNamesFilePathAndProblem) {
  // A misspelling close to a known name gets a suggestion, as "dealy" does with "delay"; one that
  // is close to nothing, such as "pause", gets the list of fields instead. 3000000000 fails
  // because an int here ends at 2147483647. The number 5 is refused for "kind" although Large has
  // that value, since enums are read by name.
  const BadValue cases[] = {
      {R"({"flag": 1})", "/components/0/fields/flag", "expected true or false, found the number 1"},
      {R"({"count": 2.5})", "/components/0/fields/count", "expected a whole number, found the number 2.5"},
      {R"({"count": 3000000000})", "/components/0/fields/count", "3000000000 is out of range"},
      {R"({"speed": "fast"})", "/components/0/fields/speed", "expected a number, found a string \"fast\""},
      {R"({"offset": [1, 2]})", "/components/0/fields/offset", "expected [x, y, z], found an array of 2 values"},
      {R"({"offset": [1, "a", 3]})", "/components/0/fields/offset/1", "expected a number"},
      {R"({"kind": "Huge"})", "/components/0/fields/kind", "\"Huge\" is not a value of Kind (Small, Large)"},
      {R"({"kind": 5})", "/components/0/fields/kind", "expected one of Small, Large"},
      {R"({"steps": [{"delay": 1}, {"dealy": 1}]})", "/components/0/fields/steps/1/dealy",
       "unknown field \"dealy\" of Timing (did you mean \"delay\"?)"},
      {R"({"timing": {"pause": 1}})", "/components/0/fields/timing/pause",
       "unknown field \"pause\" of Timing (fields: delay, repeats)"},
      {R"({"kind": "large"})", "/components/0/fields/kind", "\"large\" is not a value of Kind (did you mean \"Large\"?)"},
      {R"({"layer": "Obstacle"})", "/components/0/fields/layer", "unknown layer \"Obstacle\" (did you mean \"Obstacles\"?)"},
      {R"({"layerMask": ["Ground", "Lava"]})", "/components/0/fields/layerMask/1", "unknown layer \"Lava\""},
      {R"({"layer": 40})", "/components/0/fields/layer", "40 is out of range"},
      {R"({"ease": [[0, 1, 2]]})", "/components/0/fields/ease/0", "expected a key [time, value]"},
      {R"({"sped": 1})", "/components/0/fields/sped", "unknown field \"sped\" of Sample"},
      {R"({"target": "Head"})", "/components/0/fields/target",
       "a reference to an object (\"Head\") can only be used inside a template"},
      {R"({"peer": 3})", "/components/0/fields/peer", "expected a reference such as"},
      {R"({"config": "Configs/Timing"})", "/components/0/fields/config", "cannot be loaded here"},
      {R"({"timing": 3})", "/components/0/fields/timing", "expected an object with the fields of Timing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh object for each case keeps one case from affecting the next.
    Sample s;
    const auto errors = Read(Json::parse(c.json), s);
    // Exactly one error: a bad value must not set off others after it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Templates/Sample.json");
    EXPECT_EQ(errors[0].jsonPath, c.path);
    EXPECT_NE(errors[0].problem.find(c.problem), std::string::npos) << errors[0].problem;
  }
}

TEST_F(ReflectionTest, BadValueLeavesTheFieldAsItWas) {
  Sample s;
  s.offset = {4, 5, 6};
  s.layerMask = 1;
  // Both values begin well, with 1 and "Ground", and fail at their second element. Neither field
  // may keep the good part: a value is stored only once the whole of it has been read.
  Read(Json::parse(R"({"offset": [1, "a", 3], "layerMask": ["Ground", "Lava"]})"), s);
  EXPECT_EQ(s.offset, Vec3(4, 5, 6));
  EXPECT_EQ(s.layerMask, 1u);
}

TEST_F(ReflectionTest, RegistryKnowsClassesByNameAndRejectsDuplicates) {
  EXPECT_EQ(registry.FindComponent("Sample")->Type(), std::type_index(typeid(Sample)));
  EXPECT_EQ(registry.NameOf(typeid(Timing), "?"), "Timing");
  // A class can be registered once, even if the second name is still free.
  EXPECT_THROW(registry.AddComponent<Sample>("Other"), std::logic_error);
  // Here the class Timing and the name "Sample" are both already in use.
  EXPECT_THROW(registry.AddRecord<Timing>("Sample"), std::logic_error);
  registry.AddComponent<DerivedSample>("DerivedSample");
  // The relation runs one way: the derived type counts as a Sample, but Sample does not count as
  // the derived type.
  EXPECT_TRUE(registry.FindComponent("DerivedSample")->IsA<Sample>());
  EXPECT_FALSE(registry.FindComponent("Sample")->IsA<DerivedSample>());
}

}  // namespace
}  // namespace engine::assets
