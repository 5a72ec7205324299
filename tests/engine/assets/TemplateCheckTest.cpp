/*
 * Checks that a template made of other templates reports the same warnings and errors whether the
 * findings of its parts are reused or worked out again. The fixture writes a Part that always
 * gives two range warnings, and tests write a Holder that places it several times. Each Holder
 * test then makes its own store, so warnings start from none and the files must be written first.
 * Messages are compared as whole ordered lists, so a missing, extra or misplaced one fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixtureTypes.h"
#include "engine/assets/Template.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using namespace fixtures;

// A field with a usual range, so reading it can warn.
class Ranged : public core::Component {
 public:
  // Usually marks a range that draws a warning when left, not an error, so a template with 500
  // here still loads.
  static void DescribeFields(FieldList<Ranged>& f) { f.Field("amount", &Ranged::amount).Range(FieldRange::Any().Usually(0, 100)); }
  float amount = 0;
};

std::vector<std::string> Messages(const std::vector<AssetError>& errors) {
  std::vector<std::string> messages;
  for (const auto& error : errors) messages.push_back(error.Message());
  return messages;
}

// A template placed several times by another, as levels place their parts: moved, renamed
// inside, given an override. Checking the including template must report what reading every
// copy anew reports, copy by copy and in order.
class TemplateCheckTest : public ::testing::Test {
 protected:
  // Part refers to its child by name, through "Head" and "Head#Marker", so renaming the child
  // breaks two references. Its amounts, 500 and -3, lie on either side of the range from 0 to 100.
  // Ranged is added to the registry here, before any test creates a store from it.
  TemplateCheckTest() {
    fs::remove_all(_root);
    fs::create_directories(_root / "Templates");
    Write("Templates/Part", R"({"name": "Part",
      "components": [{"type": "Marker", "fields": {"target": "Head", "peer": "Head#Marker", "value": 1}},
                     {"type": "Ranged", "fields": {"amount": 500}}],
      "children": [{"name": "Head", "components": [{"type": "Marker"}, {"type": "Ranged", "fields": {"amount": -3}}]}]})");
    _registry->AddComponent<Ranged>("Ranged");
  }
  ~TemplateCheckTest() override { fs::remove_all(_root); }

  void Write(const std::string& path, const std::string& text) { std::ofstream(_root / (path + ".json")) << text; }

  // Registry and folder are shared by the stores, but each store has its own cache and its own
  // warnings.
  std::shared_ptr<ResourceStore> NewStore() { return ResourceStore::Create(_registry, _root); }

  const fs::path _root = fs::temp_directory_path() / ("coil-template-check-" + std::to_string(::getpid()));
  std::shared_ptr<TypeRegistry> _registry = MakeFixtureRegistry();
};

TEST_F(TemplateCheckTest, EveryCopyWarnsAsItsOwnTemplateDoes) {
  Write("Templates/Holder", R"({"name": "Holder", "children": [
      {"template": "Templates/Part"},
      {"template": "Templates/Part", "position": [1, 0, 0], "name": "Moved"},
      {"name": "Shelf", "children": [{"template": "Templates/Part"}]}]})");
  auto store = NewStore();
  std::vector<AssetError> errors;
  ASSERT_NE(store->TryLoad<Template>("Templates/Holder", errors), nullptr) << Messages(errors).front();
  const std::string warnings[] = {
      "Templates/Part.json: /components/1/fields/amount: 500 is outside the usual range (0 to 100)",
      "Templates/Part.json: /children/0/components/1/fields/amount: -3 is outside the usual range (0 to 100)",
  };
  // The part's own load, then each of the three copies in the holder's check.
  std::vector<std::string> expected;
  // Four rounds of two warnings make eight. They name Part.json with paths from the part's root,
  // even for the copy that was moved and renamed and the one nested under Shelf.
  for (int copy = 0; copy < 4; ++copy) expected.insert(expected.end(), std::begin(warnings), std::end(warnings));
  EXPECT_EQ(Messages(store->Warnings()), expected);
}

// The first copy is untouched and stays valid. In the second, Head is called Face, so the part's
// own references fail and are reported against Part.json. In the third, the bad target comes from
// the override, so the error points into Holder.json; its peer still finds Head and gives no
// error.
TEST_F(TemplateCheckTest, ACopyWhoseTargetsWereRenamedOrWhoseFieldsAreOverriddenIsJudgedAnew) {
  Write("Templates/Holder", R"({"name": "Holder", "children": [
      {"template": "Templates/Part"},
      {"template": "Templates/Part", "overrides": {"Head": {"name": "Face"}}},
      {"template": "Templates/Part", "overrides": {"#Marker": {"target": "Nowhere"}, "#Ranged": {"amount": 200}}}]})");
  auto store = NewStore();
  std::vector<AssetError> errors;
  EXPECT_EQ(store->TryLoad<Template>("Templates/Holder", errors), nullptr);
  EXPECT_EQ(Messages(errors), (std::vector<std::string>{
      "Templates/Part.json: /components/0/fields/peer: the reference \"Head#Marker\" does not resolve: there is no "
      "object \"Head\" in the template",
      "Templates/Part.json: /components/0/fields/target: the reference \"Head\" does not resolve: there is no object "
      "\"Head\" in the template",
      "Templates/Holder.json: /children/2/overrides/#Marker/target: the reference \"Nowhere\" does not resolve: there "
      "is no object \"Nowhere\" in the template",
  }));
  const std::string root = "Templates/Part.json: /components/1/fields/amount: 500 is outside the usual range (0 to 100)";
  const std::string head =
      "Templates/Part.json: /children/0/components/1/fields/amount: -3 is outside the usual range (0 to 100)";
  // The part's load and the first two copies warn alike; the overridden one reads both its
  // layers again.
  EXPECT_EQ(Messages(store->Warnings()),
            (std::vector<std::string>{root, head, root, head, root, head, root,
                                      "Templates/Holder.json: /children/2/overrides/#Ranged/amount: 200 is outside the "
                                      "usual range (0 to 100)",
                                      head}));
}

TEST_F(TemplateCheckTest, ALoadedTemplateChecksTheSameWithOrWithoutWhatItsPartsFound) {
  auto content = ResourceStore::Create(MakeFixtureRegistry(), FixtureRoot());
  std::vector<AssetError> errors;
  const auto level = content->TryLoad<Template>("Templates/Level", errors);
  ASSERT_NE(level, nullptr) << Messages(errors).front();
  // A copy of the nodes, so clearing them below leaves the loaded level as it was.
  std::vector<TemplateNode> nodes = level->Nodes();
  for (auto& node : nodes)
    for (auto& component : node.components) component.checked.reset();
  // Built from the same nodes without the stored findings, so its Check has to judge the
  // components itself, while level can use what its parts found.
  const Template readAnew(level->Path(), nodes, content->SharedRegistry(), content);
  std::vector<AssetError> replayedWarnings;
  std::vector<AssetError> anewWarnings;
  // Errors are what Check returns and warnings go to the vector passed in. Both have to match, in
  // text and in order.
  EXPECT_EQ(Messages(level->Check(&replayedWarnings)), Messages(readAnew.Check(&anewWarnings)));
  EXPECT_EQ(Messages(replayedWarnings), Messages(anewWarnings));
}

}  // namespace
}  // namespace engine::assets
