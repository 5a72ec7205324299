#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/FastJsonReader.h"
#include "engine/assets/JsonFile.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;

std::optional<nlohmann::json> Fast(const std::string& text) {
  return FastJsonReader::Read(text, JsonFile::kMaxDepth, JsonFile::kMaxStringBytes);
}

// What the fast reader builds must be the general parser's document, value kinds included.
void ExpectSameAsTheLibrary(const std::string& text, const std::string& what) {
  const auto fast = Fast(text);
  ASSERT_TRUE(fast.has_value()) << what << " was not taken";
  const nlohmann::json general = nlohmann::json::parse(text, nullptr, true, true);
  EXPECT_EQ(*fast, general) << what;
  EXPECT_EQ(fast->dump(), general.dump()) << what;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FastJsonReader, ReadsEveryDataFileAsTheLibraryDoes) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(COIL_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    ExpectSameAsTheLibrary(ReadText(entry.path()), entry.path().string());
    ++files;
  }
  EXPECT_GT(files, 20);
  // The test fixtures (broken ones among them) and the fuzzers' seeds: what it takes of them
  // is the library's document, and what the library refuses it refuses too.
  const fs::path others[] = {fs::path(COIL_TEST_SOURCE_DIR) / "fixtures", fs::path(COIL_TEST_SOURCE_DIR) / "../../fuzz/corpus"};
  for (const fs::path& folder : others) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string text = ReadText(entry.path());
      const auto fast = Fast(text);
      const nlohmann::json general = nlohmann::json::parse(text, nullptr, false, true);
      if (general.is_discarded()) {
        EXPECT_FALSE(fast.has_value()) << entry.path();
      } else if (fast.has_value()) {
        EXPECT_EQ(fast->dump(), general.dump()) << entry.path();
      }
      ++files;
    }
  }
  EXPECT_GT(files, 40);
}

TEST(FastJsonReader, BuildsTheLibrarysValueForEveryKindOfValue) {
  const std::string cases[] = {
      // Numbers: the kind (unsigned, signed, floating) and the exact double.
      "0", "-0", "7", "-7", "18446744073709551615", "-9223372036854775808", "0.1", "-0.0", "1e5", "1E+5", "1e-5",
      "2.5e-3", "1.7976931348623157e308", "4.9e-324", "2.2250738585072011e-308", "123456789.123456789e-3",
      "[0.30000000000000004, 9007199254740993, 1.0000000000000002]",
      // Strings and their escapes.
      R"("")", R"("plain")", R"("a\"b\\c\/d\be\ff\ng\rh\ti")", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x8D\"",
      // Containers, empty, nested, with keys the map orders.
      "{}", "[]", R"({"b": 1, "a": [true, false, null], "": {"x": []}})", std::string(256, '[') + std::string(256, ']'),
      // Arrays inside arrays, before, between and after other elements.
      R"([[1, [2, 3], []], [[[4]], 5], {"a": [6, [7, "s"], {"b": [8]}]}, 9, [[], [[]]]])",
      // Whitespace and comments wherever whitespace may go.
      " \t\r\n// first\n{ /* a */ \"k\" /* b */ : /* c */ [ 1 /***/ , 2 ] // d\r, \"l\": 0 /* e **/ } // end",
      "/* only */ 5", "5 // no newline at the end",
  };
  for (const std::string& text : cases) ExpectSameAsTheLibrary(text, text.substr(0, 60));
}

TEST(FastJsonReader, LeavesToTheGeneralParserWhatItDoesNotTake) {
  const std::string longText(JsonFile::kMaxStringBytes + 1, 'x');
  const std::string cases[] = {
      "", "   ", "// nothing", "{", "[1, 2", R"({"a" 1})", R"({"a": 1,})", "[1,]", "[1 2]", R"({"a": 1 "b": 2})",
      "01", "1.", ".5", "1e", "-", "+1", "1e999", "-1e999", "1e-400", "18446744073709551616", "-9223372036854775809",
      "tru", "nul", "True", "[1] x", "{} {}", "/ 1", "/* open", "1 /* open", std::string("// a\0b\n1", 8), std::string("/* a\0b */ 1", 11),
      R"("\u00e9")", R"("\x")", "\"a\tb\"", "\"open", R"({"a": 1, "a": 2})", "\"" + longText + "\"",
      "{\"" + longText + "\": 1}", std::string(257, '[') + std::string(257, ']'), "\xEF\xBB\xBF{}",
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(Fast(text).has_value()) << text.substr(0, 60);
    // Whatever it refuses, the general path still reads or words exactly as before.
    AssetError error;
    const auto parsed = JsonFile::Parse(text, "Doc.json", error);
    if (parsed.has_value()) {
      EXPECT_EQ(*parsed, nlohmann::json::parse(text, nullptr, true, true)) << text.substr(0, 60);
    }
  }
}

TEST(FastJsonReader, TheFallbackKeepsTheGeneralParsersMessages) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"{\n  \"a\": 1,\n}", "Doc.json: invalid JSON at line 3, column 1: unexpected '}' where a key in double quotes belongs"},
      {R"({"a": 1, "a": 2})", "Doc.json: /a: the key \"a\" is written twice in one object"},
      {"[1e999]", "Doc.json: invalid JSON at line 1, column 6: the number 1e999 is too large"},
  };
  for (const auto& c : cases) {
    AssetError error;
    EXPECT_FALSE(JsonFile::Parse(c.text, "Doc.json", error).has_value());
    EXPECT_EQ(error.Message(), c.message);
  }
  AssetError error;
  const auto tiny = JsonFile::Parse("[1e-400, 18446744073709551616]", "Doc.json", error);
  ASSERT_TRUE(tiny.has_value()) << error.Message();  // numbers the general parser takes as doubles
  EXPECT_EQ(*tiny, nlohmann::json::parse("[1e-400, 18446744073709551616]"));
}

}  // namespace
}  // namespace engine::assets
