#include "engine/assets/JsonFile.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/assets/TextSafety.h"

namespace engine::assets {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Line and column (from 1) of the byte at `offset`.
void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
  line = 1;
  column = 1;
  const std::size_t end = std::min(offset, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

std::string At(std::string_view text, std::size_t offset) {
  std::size_t line = 0;
  std::size_t column = 0;
  LineAndColumn(text, offset, line, column);
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string EscapePointerSegment(const std::string& segment) {
  std::string escaped;
  for (char c : segment) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Builds the document through the library's DOM builder while enforcing the limits on the
// way in, so an absurd file is stopped before it is built, and duplicate keys (which the
// library would silently resolve to the last) are reported with their JSON pointer.
class LimitedDomBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit LimitedDomBuilder(Json& root) : _dom(root, false) {}

  bool null() { return Value() && _dom.null(); }
  bool boolean(bool value) { return Value() && _dom.boolean(value); }
  bool number_integer(number_integer_t value) { return Value() && _dom.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return Value() && _dom.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) { return Value() && _dom.number_float(value, text); }
  bool string(string_t& value) { return Value() && ShortEnough(value, "a string") && _dom.string(value); }
  bool binary(binary_t& value) { return Value() && _dom.binary(value); }

  bool start_object(std::size_t size) { return Value() && Open(true) && _dom.start_object(size); }
  bool key(string_t& name) {
    if (!ShortEnough(name, "a key")) return false;
    Level& level = _levels.back();
    level.pendingKey = name;
    if (!level.keys.insert(name).second) return Stop("the key \"" + name + "\" is written twice in one object");
    return _dom.key(name);
  }
  bool end_object() { return Close() && _dom.end_object(); }
  bool start_array(std::size_t size) { return Value() && Open(false) && _dom.start_array(size); }
  bool end_array() { return Close() && _dom.end_array(); }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    _syntaxError = true;
    _position = position;
    _token = token;
    _exceptionId = e.id;
    _what = e.what();
    return false;
  }

  bool StoppedByLimit() const { return !_problem.empty(); }
  const std::string& Problem() const { return _problem; }
  const std::string& Pointer() const { return _pointer; }
  bool SyntaxError() const { return _syntaxError; }
  std::size_t Position() const { return _position; }
  const std::string& Token() const { return _token; }
  int ExceptionId() const { return _exceptionId; }
  const std::string& What() const { return _what; }

 private:
  struct Level {
    bool isObject = false;
    std::size_t index = 0;
    std::string pendingKey;
    std::unordered_set<std::string> keys;
  };

  // Called before every value: moves the array index along.
  bool Value() {
    if (!_levels.empty() && !_levels.back().isObject) ++_levels.back().index;
    return true;
  }
  bool Open(bool isObject) {
    if (static_cast<int>(_levels.size()) >= JsonFile::kMaxDepth) {
      Stop("the file nests objects and arrays deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels");
      _pointer.clear();  // hundreds of segments would say nothing more
      return false;
    }
    _levels.push_back({isObject, 0, {}, {}});
    return true;
  }
  bool Close() {
    _levels.pop_back();
    return true;
  }
  bool ShortEnough(const std::string& text, const char* what) {
    if (text.size() <= JsonFile::kMaxStringBytes) return true;
    return Stop(std::string(what) + " of " + std::to_string(text.size()) + " bytes is longer than the limit of " +
                std::to_string(JsonFile::kMaxStringBytes));
  }
  bool Stop(std::string problem) {
    _problem = std::move(problem);
    _pointer = CurrentPointer();
    return false;
  }
  std::string CurrentPointer() const {
    std::string pointer;
    for (const Level& level : _levels)
      pointer += "/" + (level.isObject ? EscapePointerSegment(level.pendingKey)
                                       : std::to_string(level.index > 0 ? level.index - 1 : 0));
    return pointer;
  }

  nlohmann::detail::json_sax_dom_parser<Json> _dom;
  std::vector<Level> _levels;
  std::string _problem;
  std::string _pointer;
  bool _syntaxError = false;
  std::size_t _position = 0;
  std::string _token;
  int _exceptionId = 0;
  std::string _what;
};

// The library's reason in our words: "syntax error while parsing object separator -
// unexpected number literal; expected ':'" becomes "unexpected number literal where ':' belongs".
std::string Reason(const std::string& what, const std::string& token, int id) {
  if (id == 406) return "the number " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) + " is too large";
  if (what.find("invalid string") != std::string::npos)
    return "a string that is not closed, or holds a line break or control character (write it as \\n or \\t)";
  if (what.find("invalid literal") != std::string::npos)
    return "an unknown word (values are numbers, strings in double quotes, true, false or null)";
  if (what.find("invalid number") != std::string::npos) return "a malformed number";
  if (what.find("invalid comment") != std::string::npos) return "a comment that is not closed";
  std::string unexpected = "something unexpected";
  if (const std::size_t at = what.find("unexpected "); at != std::string::npos) {
    const std::size_t end = what.find(';', at);
    unexpected = what.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (const std::size_t input = unexpected.find("end of input"); input != std::string::npos)
      unexpected.replace(input, 12, "end of the file");
  }
  static const std::pair<const char*, const char*> kPlaces[] = {
      {"while parsing object key", " where a key in double quotes belongs"},
      {"while parsing object separator", " where ':' belongs"},
      {"while parsing object", " where ',' or '}' belongs"},
      {"while parsing array", " where ',' or ']' belongs"},
      {"while parsing value", " where a value belongs"},
  };
  for (const auto& [context, place] : kPlaces)
    if (what.find(context) != std::string::npos) return unexpected + place;
  return unexpected;
}

std::string SyntaxProblem(std::string_view text, const LimitedDomBuilder& builder) {
  // The library reports the offset just past the offending character.
  const std::size_t offset = builder.Position() > 0 ? builder.Position() - 1 : 0;
  return "invalid JSON at " + At(text, offset) + ": " + Reason(builder.What(), builder.Token(), builder.ExceptionId());
}

// A file saved as UTF-16 starts with a byte-order mark or has a zero byte beside every ASCII one.
bool LooksLikeUtf16(std::string_view text) {
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    return true;
  return text.size() >= 2 && (text[0] == '\0' || text[1] == '\0');
}

}  // namespace

std::string JsonFile::ProblemWithFile(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec == std::errc::too_many_symbolic_link_levels) return "the file is a loop of symbolic links";
  if (ec || status.type() == fs::file_type::not_found) {
    return fs::is_symlink(fs::symlink_status(file, ec)) ? "the file is a symbolic link to nothing" : "there is no such file";
  }
  switch (status.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return "this is a folder, not a file";
    case fs::file_type::fifo: return "this is a named pipe, not a file";
    case fs::file_type::socket: return "this is a socket, not a file";
    case fs::file_type::character:
    case fs::file_type::block: return "this is a device, not a file";
    default: return "this is not a regular file";
  }
}

std::optional<Json> JsonFile::Read(const fs::path& file, const std::string& displayName, AssetError& error) {
  if (const std::string problem = ProblemWithFile(file); !problem.empty()) {
    error = {displayName, "", "the file cannot be read: " + problem};
    return std::nullopt;
  }
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > kMaxFileBytes) {
    error = {displayName, "", "the file is " + std::to_string(size) + " bytes, more than the limit of " +
                                  std::to_string(kMaxFileBytes)};
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = {displayName, "", "the file cannot be read"};
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(ec ? 0 : size));
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return Parse(text, displayName, error);
}

std::optional<Json> JsonFile::Parse(const std::string& text, const std::string& displayName, AssetError& error) {
  if (text.size() > kMaxFileBytes) {
    error = {displayName, "", "the file is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                                  std::to_string(kMaxFileBytes)};
    return std::nullopt;
  }
  if (LooksLikeUtf16(text)) {
    error = {displayName, "", "the file is UTF-16 text; save it as UTF-8"};
    return std::nullopt;
  }
  if (const std::size_t bad = TextSafety::FirstInvalidUtf8(text); bad != std::string::npos) {
    error = {displayName, "", "the file is not UTF-8 text: the byte " + TextSafety::HexByte(text[bad]) + " at " +
                                  At(text, bad) + " is not valid UTF-8"};
    return std::nullopt;
  }
  Json document;
  LimitedDomBuilder builder(document);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, &builder, Json::input_format_t::json, true, true);
  } catch (const std::exception& e) {
    error = {displayName, "", std::string("invalid JSON: ") + e.what()};
    return std::nullopt;
  }
  if (parsed) return document;
  if (builder.StoppedByLimit()) {
    error = {displayName, builder.Pointer(), builder.Problem()};
  } else {
    error = {displayName, "", SyntaxProblem(text, builder)};
  }
  return std::nullopt;
}

}  // namespace engine::assets
