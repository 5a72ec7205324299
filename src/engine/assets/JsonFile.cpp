#include "engine/assets/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/assets/FastJsonReader.h"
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

// Builds the document from the library's SAX events while enforcing the limits on the way
// in, so an absurd file is stopped before it is built, and duplicate keys (which the library
// would silently resolve to the last) are reported with their JSON pointer. A key written
// twice is found by the insertion into the object being built, so no key is copied or kept
// a second time.
class LimitedDomBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit LimitedDomBuilder(Json& root) : _root(root) { _levels.reserve(16); }

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(number_integer_t value) { return Put(value); }
  bool number_unsigned(number_unsigned_t value) { return Put(value); }
  bool number_float(number_float_t value, const string_t&) { return Put(value); }
  bool string(string_t& value) {
    Json* slot = Slot();  // an overlong string in an array is reported at its own index
    if (!ShortEnough(value, "a string")) return false;
    *slot = value;
    return true;
  }
  bool binary(binary_t& value) { return Put(Json::binary(value)); }

  bool start_object(std::size_t) { return Open(Json::value_t::object); }
  bool key(string_t& name) {
    if (!ShortEnough(name, "a key")) return false;
    Level& level = _levels.back();
    auto& members = level.value->get_ref<Json::object_t&>();
    const auto [member, inserted] = members.try_emplace(name);
    if (!inserted) {
      level.key = &name;
      return Stop("the key \"" + name + "\" is written twice in one object");
    }
    level.key = &member->first;
    _member = &member->second;
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::value_t::array); }
  bool end_array() { return Close(); }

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
    Json* value = nullptr;  // the object or array being filled
    std::size_t index = 0;  // values seen so far in an array
    const std::string* key = nullptr;  // the object's latest key
  };

  // Where the next value goes: the root, the end of the open array or the open object's
  // latest key.
  Json* Slot() {
    if (_levels.empty()) return &_root;
    Level& level = _levels.back();
    if (level.value->is_object()) return _member;
    ++level.index;
    auto& elements = level.value->get_ref<Json::array_t&>();
    elements.emplace_back();
    return &elements.back();
  }
  template <class Value>
  bool Put(Value&& value) {
    *Slot() = std::forward<Value>(value);
    return true;
  }
  bool Open(Json::value_t type) {
    Json* slot = Slot();
    if (static_cast<int>(_levels.size()) >= JsonFile::kMaxDepth) {
      Stop("the file nests objects and arrays deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels");
      _pointer.clear();  // hundreds of segments would say nothing more
      return false;
    }
    *slot = Json(type);
    _levels.push_back({slot, 0, nullptr});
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
    for (const Level& level : _levels) {
      pointer.push_back('/');
      if (!level.value->is_object()) {
        pointer.append(std::to_string(level.index > 0 ? level.index - 1 : 0));
      } else if (level.key != nullptr) {
        pointer.append(EscapePointerSegment(*level.key));
      }
    }
    return pointer;
  }

  Json& _root;
  Json* _member = nullptr;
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

// The whole file in a few large reads: `expected` (its size when asked) is only a hint, so a
// file that grows or shrinks meanwhile is still read to its end (or past the size limit). A
// read of a regular file that gives less than it was asked for has met the file's end, so a
// file of the expected size takes one read.
bool ReadWhole(const fs::path& file, std::size_t expected, std::string& text) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  text.resize(expected + 1);
  std::size_t filled = 0;
  bool failed = false;
  while (true) {
    const ssize_t got = ::read(descriptor, text.data() + filled, text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    const bool metTheEnd = static_cast<std::size_t>(got) < text.size() - filled;
    filled += static_cast<std::size_t>(got);
    if (metTheEnd || filled > JsonFile::kMaxFileBytes) break;  // the end, or Parse refuses it
    if (filled == text.size()) text.resize(text.size() * 2);
  }
  ::close(descriptor);
  text.resize(filled);
  return !failed;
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
  // One look at the file for its kind and size; only a file that is no regular one is looked
  // at again, for the words of its problem.
  struct stat status {};
  const bool regular = ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  if (!regular) {
    std::string problem = ProblemWithFile(file);
    if (problem.empty()) problem = "this is not a regular file";  // it changed in between
    error = {displayName, "", "the file cannot be read: " + problem};
    return std::nullopt;
  }
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (size > kMaxFileBytes) {
    error = {displayName, "", "the file is " + std::to_string(size) + " bytes, more than the limit of " +
                                  std::to_string(kMaxFileBytes)};
    return std::nullopt;
  }
  std::string text;
  if (!ReadWhole(file, static_cast<std::size_t>(size), text)) {
    error = {displayName, "", "the file cannot be read"};
    return std::nullopt;
  }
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
  // A well-formed file takes the fast way; the general parser reads the rest and words their
  // problems.
  if (auto document = FastJsonReader::Read(text, kMaxDepth, kMaxStringBytes)) return document;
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
