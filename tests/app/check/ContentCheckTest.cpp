/*
 * Damages a private copy of the bundled content in one way, runs ContentCheck over it and compares
 * the report with the expected finding. Each row of kDefects pairs an Edit, made by Replace,
 * Write, NameOfSize or a lambda, with the finding it should cause, and the parameterised test
 * applies the edit before the check runs. Two plain tests cover the remaining ends: untouched
 * content gives no findings, and an absent folder gives exactly one. The exit codes expected are 0
 * for clean content, 1 for a warning and 2 for an error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/check/ContentCheck.h"
#include "app/sim/SimRunner.h"

namespace app::check {
namespace {

namespace fs = std::filesystem;
using Severity = CheckFinding::Severity;

// A copy of the bundled content in a temporary folder, removed afterwards.
class ContentCopy {
 public:
  // The process id keeps test processes that run at the same time apart, and the name keeps the
  // cases within one process apart, so they don't edit each other's files.
  explicit ContentCopy(const std::string& name)
      : _root(fs::temp_directory_path() / ("coil-check-test-" + std::to_string(::getpid()) + "-" + name)) {
    // A folder left behind under the same name would make the copy fail on files that already
    // exist, since no overwrite option is given.
    fs::remove_all(_root);
    fs::copy(sim::SimRunner::BundledContentDirectory(), _root, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which matters because an
    // exception leaving a destructor ends the program. Links and pipes are removed themselves, not
    // followed or opened, so the cases that put a symlink loop or a named pipe in the tree can be
    // cleaned up too.
    fs::remove_all(_root, ignored);
  }
  const fs::path& Root() const { return _root; }

 private:
  fs::path _root;
};

// Binary mode keeps the bytes as they are, so an edit changes nothing but the text it names. A
// file that cannot be opened gives an empty string, which Replace then reports as text it did not
// find.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the check reads it. Opening it this way also empties the old file first.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

using Edit = std::function<void(const fs::path& root)>;

// Replaces the first `from` in the file; the case fails when the content no longer has it.
Edit Replace(std::string file, std::string from, std::string to) {
  // The strings are captured by copy because the Edit is stored in kDefects and runs long after
  // this function has returned.
  return [=](const fs::path& root) {
    std::string text = ReadText(root / file);
    const std::size_t at = text.find(from);
    // A fatal assertion needs a function returning void and leaves just this lambda, not the test,
    // so the test body asks HasFatalFailure afterwards. Without this step, content that had been
    // reworded would be checked undamaged, and the case would fail with a misleading message.
    ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
    text.replace(at, from.size(), to);
    WriteText(root / file, text);
  };
}

// Replaces the whole file, for damage that cannot be expressed as a change of text. The text may
// hold zero bytes, provided the string was built with an explicit length, as the six-byte UTF-16
// case does.
Edit Write(std::string file, std::string text) {
  return [=](const fs::path& root) { WriteText(root / file, text); };
}

// A string the size of `bytes` inside a template name.
Edit NameOfSize(std::string file, std::size_t bytes) {
  // The size counts the letters without their quotes: 5000 of them exceed the expected limit of
  // 4096. The file must contain the name Food in exactly this spelling.
  return Replace(std::move(file), "\"name\": \"Food\"", "\"name\": \"" + std::string(bytes, 'F') + "\"");
}

// One row of the table: how to damage the content and which finding must come of it. The text
// members are plain pointers, so whatever they point to has to live as long as the table.
struct Defect {
  // Also serves as the folder suffix and the test name, so it must be unique and made of letters,
  // digits or underscores, as GoogleTest requires.
  const char* name;
  Edit edit;
  // Decides the expected exit code as well as the severity of the finding.
  Severity severity;
  // The file the finding should blame, which need not be the edited one: removing Food.json is
  // reported in Levels/Debug.json, where the reference stands.
  const char* file;
  // A JSON pointer that must match exactly; it is empty when the finding concerns the file as a
  // whole, such as a syntax error.
  const char* pointer;
  // The values in the edits are chosen to pass the limits quoted here. A length of 1e9 at a
  // spacing of 0.5 makes 2e9 nodes against 10000, 300 brackets go deeper than 256 levels, and 33
  // << 20 spaces are 34603008 bytes against 33554432.
  const char* message;  // a part of the expected message
};

// GoogleTest finds this overload by the argument's type and prints the name; without it, the raw
// bytes of the struct would be shown.
void PrintTo(const Defect& defect, std::ostream* out) { *out << defect.name; }

// These strings must stay above kDefects: objects in one source file are initialised in order of
// definition, and the table stores their c_str() pointers. Being const and static, they keep those
// pointers valid for the whole run.
const std::string kFood = "Templates/Level/Food.json";
const std::string kMoving = "Templates/Level/MovingObstacle.json";
const std::string kConfig = "Configs/GameConfig.json";

// One defect each; every one is one clear finding with file, pointer and message.
const Defect kDefects[] = {
    // Broken files.
    {"BrokenLastLevel", Replace("Levels/Loop1.json", "\"children\": [", "\"children\": [{\"template\": \"Templates/Nope\"},"),
     Severity::Error, "Levels/Loop1.json", "/children/0/template", "missing asset \"Templates/Nope\""},
    {"CycleOfTemplates",
     Replace("Templates/Level/Gate.json", "\"children\": [", "\"children\": [{\"template\": \"Templates/Level/GateWider\"},"),
     Severity::Error, "Templates/Level/Gate.json", "/children/0/template", "includes itself"},
    {"MissingTemplate", [](const fs::path& root) { fs::remove(root / kFood); }, Severity::Error, "Levels/Debug.json",
     "/children/6/template",
     "missing asset \"Templates/Level/Food\""},
    {"FolderInPlaceOfAFile", [](const fs::path& root) { fs::remove(root / kFood); fs::create_directory(root / kFood); },
     Severity::Error, "Levels/Debug.json", "/children/6/template", "Templates/Level/Food.json: this is a folder, not a file"},
    {"NamedPipeInPlaceOfAFile", [](const fs::path& root) { fs::remove(root / kFood); ::mkfifo((root / kFood).c_str(), 0600); },
     Severity::Error, "Levels/Debug.json", "/children/6/template", "Templates/Level/Food.json: this is a named pipe, not a file"},
    {"SymlinkLoop", [](const fs::path& root) { fs::remove(root / kFood); fs::create_symlink(root / kFood, root / kFood); },
     Severity::Error, "Levels/Debug.json", "/children/6/template", "is a loop of symbolic links"},
    {"MissingLayerFile", [](const fs::path& root) { fs::remove(root / "Configs/PhysicsLayers.json"); }, Severity::Error,
     "Configs/PhysicsLayers.json", "", "the file cannot be read: there is no such file"},
    {"SyntaxError", Replace(kFood, "\"layer\": \"Food\",", "\"layer\": \"Food\""), Severity::Error, kFood.c_str(), "",
     "invalid JSON at line 6, column 14: unexpected string literal where ',' or '}' belongs"},
    {"DuplicateKey", Replace(kFood, "\"layer\": \"Food\",", "\"layer\": \"Food\", \"layer\": \"Food\","), Severity::Error,
     kFood.c_str(), "/layer", "the key \"layer\" is written twice in one object"},
    {"NumberOverflow", Replace(kFood, "\"_lengthEffect\": 1.0", "\"_lengthEffect\": 1e999"), Severity::Error, kFood.c_str(),
     "", "invalid JSON at line 9, column 54: the number 1e999 is too large"},
    // Bad bytes and absurd sizes.
    {"ByteThatIsNotUtf8", Replace(kFood, "\"name\": \"Food\"", "\"name\": \"Fo\xFFod\""), Severity::Error, kFood.c_str(), "",
     "the byte 0xFF at line 4, column 14 is not valid UTF-8"},
    {"SavedAsUtf16", Write(kFood, std::string("\xFF\xFE{\0}\0", 6)), Severity::Error, kFood.c_str(), "",
     "the file is UTF-16 text; save it as UTF-8"},
    {"OverlongString", NameOfSize(kFood, 5000), Severity::Error, kFood.c_str(), "/name",
     "a string of 5000 bytes is longer than the limit of 4096"},
    {"NestedTooDeep", Replace(kFood, "\"layer\": \"Food\",", "\"layer\": \"Food\", \"x\": " + std::string(300, '[') + std::string(300, ']') + ","),
     Severity::Error, kFood.c_str(), "", "nests objects and arrays deeper than 256 levels"},
    {"FileTooLarge", Replace(kFood, "{", std::string(33u << 20, ' ') + "{"), Severity::Error, kFood.c_str(), "",
     "more than the limit of 33554432"},
    {"TooManyNodesFromTheLength", Replace(kConfig, "\"_defaultLength\": 5.0", "\"_defaultLength\": 1e9"), Severity::Error,
     kConfig.c_str(), "/_snakeConfig", "makes 2e+09 nodes, more than the limit of 10000"},
    {"TooManyNodesFromTheSpacing", Replace(kConfig, "\"_nodeDistance\": 0.5", "\"_nodeDistance\": 1e-7"), Severity::Error,
     kConfig.c_str(), "/_snakeConfig", "nodes, more than the limit of 10000"},
    // Impossible values.
    {"NegativeForwardSpeed", Replace(kConfig, "\"_forwardSpeed\": 8.0", "\"_forwardSpeed\": -8"), Severity::Error,
     kConfig.c_str(), "/_movementConfig/_forwardSpeed", "-8 is out of range (above 0)"},
    {"MaxLengthBelowMinLength", Replace(kConfig, "\"maxLength\": 400", "\"maxLength\": 2"), Severity::Error, kConfig.c_str(),
     "/_snakeConfig", "maxLength 2 is below minSnakeLength 3"},
    {"MovementConfigMissing", Replace(kConfig, "\"_movementConfig\"", "\"_movementConfigOld\""), Severity::Error,
     kConfig.c_str(), "", "GameConfig needs its field \"_movementConfig\" (it is not given)"},
    {"ZeroNodeDistance", Replace(kConfig, "\"_nodeDistance\": 0.5", "\"_nodeDistance\": 0"), Severity::Error, kConfig.c_str(),
     "/_snakeConfig/_nodeDistance", "0 is out of range (above 0)"},
    {"NoPointsPerRing", Replace(kConfig, "\"_verticesInNode\": 16", "\"_verticesInNode\": 0"), Severity::Error,
     kConfig.c_str(), "/_snakeConfig/_verticesInNode", "0 is out of range (1 to 256)"},
    {"RoadScaledNegative", Replace("Levels/Level1.json", "\"scale\": [1, 1, 5]", "\"scale\": [1, 1, -5]"), Severity::Error,
     "Levels/Level1.json", "/children/13/scale/2", "-5 is out of range (0 or more)"},
    {"RideThatNeverAdvances", Replace("Templates/Level/RotationElement.json", "\"_forwardSpeed\": 3", "\"_forwardSpeed\": 0"),
     Severity::Error, "Templates/Level/RotationElement.json", "/components/1/fields/_forwardSpeed",
     "0 is out of range (above 0)"},
    {"NegativeDuration", Replace(kMoving, "\"moveDuration\": 1.2", "\"moveDuration\": -1"), Severity::Error,
     kMoving.c_str(), "/components/0/fields/moveDuration", "-1 is out of range (above 0)"},
    {"GateAddingABillionNodes", Replace("Templates/Level/GateLonger.json", "\"Length\": 10", "\"Length\": 1000000000"),
     Severity::Error, "Templates/Level/GateLonger.json", "/components/0/fields/_scale/Length",
     "1000000000 is out of range (-10000 to 10000)"},
    // References.
    {"ReferenceToNothing", Replace("Levels/Level1.json", "\"deathTrigger\": \"DeathVolume#CollisionHandler\"", "\"deathTrigger\": null"),
     Severity::Error, "Levels/Level1.json", "/components/0/fields", "LevelController needs its field \"deathTrigger\" (it names nothing)"},
    {"ReferenceThatDoesNotResolve",
     Replace("Levels/Level1.json", "\"deathTrigger\": \"DeathVolume#CollisionHandler\"", "\"deathTrigger\": \"Nowhere#CollisionHandler\""),
     Severity::Error, "Levels/Level1.json", "/components/0/fields/deathTrigger", "the reference \"Nowhere#CollisionHandler\" does not resolve"},
    // A broken template placed many times is one finding.
    {"BrokenTemplateUsedManyTimes", Replace(kFood, "\"_lengthEffect\": 1.0", "\"_lengthEfect\": 1.0"), Severity::Error,
     kFood.c_str(), "/components/1/fields/_lengthEfect", "unknown field \"_lengthEfect\" of Food (did you mean \"_lengthEffect\"?)"},
    // Values outside what the designer's field is meant for: warnings.
    {"RotationPastAWholeTurn", Replace("Levels/Level1.json", "\"rotation\": [0, 70, 0]", "\"rotation\": [0, 720, 0]"),
     Severity::Warning, "Levels/Level1.json", "/children/3/rotation/1", "720 is outside the usual range (-360 to 360)"},
    {"LongDuration", Replace(kMoving, "\"moveDuration\": 1.2", "\"moveDuration\": 25"), Severity::Warning, kMoving.c_str(),
     "/components/0/fields/moveDuration", "25 is outside the usual range (0 to 10)"},
    {"LongStartDelay", Replace(kMoving, "\"startDelay\": 0.8", "\"startDelay\": 25"), Severity::Warning, kMoving.c_str(),
     "/components/0/fields/startDelay", "25 is outside the usual range (0 to 5)"},
    {"NegativeCameraDamping", Replace("Templates/Level/CameraRig.json", "\"followDamping\": 0.3", "\"followDamping\": -1"),
     Severity::Warning, "Templates/Level/CameraRig.json", "/children/0/components/0/fields/followDamping",
     "-1 is outside the usual range (0 to 10)"},
    {"ZeroRoadWidth", Replace(kConfig, "\"_roadWidth\": 8.0", "\"_roadWidth\": 0"), Severity::Warning, kConfig.c_str(),
     "/_movementConfig/_roadWidth", "0 is outside the usual range (above 0)"},
    {"TwoPointsPerRing", Replace(kConfig, "\"_verticesInNode\": 16", "\"_verticesInNode\": 2"), Severity::Warning,
     kConfig.c_str(), "/_snakeConfig/_verticesInNode", "2 is outside the usual range (3 to 64)"},
    {"TwoCamerasWithOneNumber", Replace("Levels/Debug.json", "{\"Index\": 1,", "{\"Index\": 0,"), Severity::Warning,
     "Levels/Debug.json", "/children/12/overrides/CameraTools#CreativeCameraTools", "two cameras have the switch number 0"},
    {"LevelWithoutController",
     Replace("Levels/Level2.json",
             "\"components\": [{\"type\": \"LevelController\", \"fields\": {\"deathTrigger\": \"DeathVolume#CollisionHandler\",\n"
             "                                                        \"finishTrigger\": \"Finish#CollisionHandler\"}}],",
             ""),
     Severity::Warning,
     "Levels/Level2.json", "", "the level has no LevelController"},
    {"FoodOffEveryRoad", Replace("Levels/Level1.json", "\"name\": \"Food1\", \"position\": [0, 0, 8]", "\"name\": \"Food1\", \"position\": [500, 0, 8]"),
     Severity::Warning, "Levels/Level1.json", "", "\"Food1\" at (500.0, 0.0, 8.0) is off every road"},
};

class ContentCheckDefects : public testing::TestWithParam<Defect> {};

// Each case makes its own copy, so cases can be filtered, reordered or run in parallel. The copy
// is declared before the check and is therefore destroyed after it.
TEST_P(ContentCheckDefects, EachDefectIsOneClearFindingWithItsExitCode) {
  const Defect& defect = GetParam();
  ContentCopy copy(defect.name);
  defect.edit(copy.Root());
  // Stops here when the edit did not apply, because the findings would then say nothing about this
  // defect.
  if (HasFatalFailure()) return;

  ContentCheck check(copy.Root());
  check.Run();
  // Collects the complete report for the failure messages below, so a mismatch shows what was
  // found instead.
  std::string all;
  for (const auto& finding : check.Findings()) all += finding.Line() + "\n";
  // Looks for one matching finding among possibly several, since a defect may have side effects.
  // Severity, file and pointer must be equal, while the message needs only to contain the expected
  // part.
  const bool found = std::any_of(check.Findings().begin(), check.Findings().end(), [&](const CheckFinding& f) {
    return f.severity == defect.severity && f.file == defect.file && f.pointer == defect.pointer &&
           f.message.find(defect.message) != std::string::npos;
  });
  EXPECT_TRUE(found) << all;
  // A warning case must give 1, so the test also fails if the same edit leads to the exit code of
  // an error.
  EXPECT_EQ(check.ExitCode(), defect.severity == Severity::Error ? 2 : 1) << all;
  // One defect gives a few lines at most, however many files and instances it touches.
  EXPECT_LE(check.Findings().size(), 3u) << all;
  // Guards against messages that echo their input: the case with the 5000-byte name would break
  // this limit if its line repeated the name in full.
  for (const auto& finding : check.Findings()) EXPECT_LT(finding.Line().size(), 600u) << finding.Line();
}

// The generator turns each row into a separate test, so a new defect needs just a new row in the
// table.
INSTANTIATE_TEST_SUITE_P(BrokenCopies, ContentCheckDefects, testing::ValuesIn(kDefects),
                         [](const testing::TestParamInfo<Defect>& info) { return std::string(info.param.name); });

TEST(ContentCheck, TheBundledContentIsCleanAndEveryListedLevelIsBuilt) {
  ContentCheck check(sim::SimRunner::BundledContentDirectory());
  check.Run();
  std::string all;
  for (const auto& finding : check.Findings()) all += finding.Line() + "\n";
  // Warnings count here as well, so a bundled value outside its usual range fails this test even
  // though nothing is broken.
  EXPECT_TRUE(check.Findings().empty()) << all;
  EXPECT_EQ(check.ExitCode(), 0);
  // Every base level, every loop level and the debug level.
  std::ifstream in(sim::SimRunner::BundledContentDirectory() / "Configs/GameConfig.json");
  // The parser refuses comments by default, so they are allowed explicitly. Malformed JSON throws,
  // which fails the test.
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  // The expected number comes from the configuration itself, so adding a level to either list
  // needs no change here. Three base levels and two loop levels, for instance, would require 3 + 2
  // + 1 = 6 built levels.
  EXPECT_EQ(check.LevelsBuilt(), static_cast<int>(config.at("BaseLevels").size() + config.at("LoopLevels").size()) + 1);
}

TEST(ContentCheck, AMissingFolderIsAnError) {
  ContentCheck check("/no/such/content");
  check.Run();
  // This has to be a fatal assertion, because the next line reads the first element and an empty
  // list has none. It also requires that the absent folder is reported once, without a further
  // finding for each file that could not be read.
  ASSERT_EQ(check.Findings().size(), 1u);
  // Compares the entire line, which fixes the printed form as well: the severity, a colon and the
  // message, with no file or pointer.
  EXPECT_EQ(check.Findings()[0].Line(), "error: there is no content folder /no/such/content");
  EXPECT_EQ(check.ExitCode(), 2);
}

}  // namespace
}  // namespace app::check
