#include "engine/assets/FastJsonReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace engine::assets {

using Json = nlohmann::json;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes that end a run of plain string characters: the closing quote, an escape and the
// control characters (which the general parser refuses inside a string).
struct StringStops {
  bool stops[256] = {};
  constexpr StringStops() {
    for (int c = 0; c < 0x20; ++c) stops[c] = true;
    stops[static_cast<unsigned char>('"')] = true;
    stops[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr StringStops kStringStops;

bool EndsStringRun(char c) { return kStringStops.stops[static_cast<unsigned char>(c)]; }

// The element list a reader on this thread hands back when done (a reader started inside
// another's work would find it empty and make its own).
thread_local std::vector<Json> tSpareElements;

}  // namespace

FastJsonReader::FastJsonReader(std::string_view text, int maxDepth, std::size_t maxStringBytes)
    : _at(text.data()), _end(text.data() + text.size()), _maxDepth(maxDepth), _maxStringBytes(maxStringBytes) {
  _elements.swap(tSpareElements);
}

FastJsonReader::~FastJsonReader() {
  _elements.clear();
  if (_elements.capacity() > tSpareElements.capacity()) _elements.swap(tSpareElements);
}

std::optional<Json> FastJsonReader::Read(std::string_view text, int maxDepth, std::size_t maxStringBytes) {
  FastJsonReader reader(text, maxDepth, maxStringBytes);
  Json document;
  if (!reader.SkipSpace() || !reader.Value(document, 0) || !reader.SkipSpace() || reader._at != reader._end)
    return std::nullopt;
  return document;
}

// Whitespace and comments, where the general parser allows them. False on what only the
// general parser should judge: a lone '/', a comment left open, a NUL inside one.
bool FastJsonReader::SkipSpaceAndComments() {
  while (true) {
    while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    if (!At('/')) return true;
    if (_end - _at < 2) return false;
    if (_at[1] == '/') {
      // The comment runs to the first line break; a NUL before it is the general parser's.
      _at += 2;
      const auto rest = static_cast<std::size_t>(_end - _at);
      const void* newline = std::memchr(_at, '\n', rest);
      const char* stop = newline != nullptr ? static_cast<const char*>(newline) : _end;
      if (const void* ret = std::memchr(_at, '\r', static_cast<std::size_t>(stop - _at)); ret != nullptr)
        stop = static_cast<const char*>(ret);
      if (std::memchr(_at, '\0', static_cast<std::size_t>(stop - _at)) != nullptr) return false;
      _at = stop;
    } else if (_at[1] == '*') {
      for (_at += 2;; ++_at) {
        if (_end - _at < 2 || *_at == '\0') return false;
        if (_at[0] == '*' && _at[1] == '/') break;
      }
      _at += 2;
    } else {
      return false;
    }
  }
}

bool FastJsonReader::Value(Json& out, int depth) {
  if (_at == _end) return false;
  switch (*_at) {
    case '{': return Object(out, depth);
    case '[': return Array(out, depth);
    case '"': {
      std::string text;
      if (!String(text)) return false;
      out = std::move(text);
      return true;
    }
    case 't':
      out = true;
      return Word("true");
    case 'f':
      out = false;
      return Word("false");
    case 'n':
      out = nullptr;
      return Word("null");
    default: return Number(out);
  }
}

bool FastJsonReader::Take(char c) {
  if (!At(c)) return false;
  ++_at;
  return true;
}

// An object or an array: `readOne` reads one member or element, with what may follow it.
template <class ReadOne>
bool FastJsonReader::Container(int depth, char close, ReadOne&& readOne) {
  if (depth >= _maxDepth) return false;
  ++_at;
  if (!SkipSpace()) return false;
  if (Take(close)) return true;
  while (true) {
    if (!readOne() || !SkipSpace()) return false;
    if (Take(close)) return true;
    if (!Take(',') || !SkipSpace()) return false;
  }
}

bool FastJsonReader::Object(Json& out, int depth) {
  out = Json(Json::value_t::object);
  auto& members = out.get_ref<Json::object_t&>();
  return Container(depth, '}', [&] {
    std::string key;
    if (!At('"') || !String(key) || !SkipSpace() || !Take(':')) return false;
    const auto [member, inserted] = members.try_emplace(std::move(key));
    return inserted && SkipSpace() && Value(member->second, depth + 1);
  });
}

bool FastJsonReader::Array(Json& out, int depth) {
  const std::size_t first = _elements.size();
  // Each element is read into a value of its own: a nested array may move the list.
  const bool read = Container(depth, ']', [&] {
    Json element;
    if (!Value(element, depth + 1)) return false;
    _elements.push_back(std::move(element));
    return true;
  });
  if (read) {
    const auto from = _elements.begin() + static_cast<std::ptrdiff_t>(first);
    out = Json(Json::value_t::array);
    out.get_ref<Json::array_t&>().assign(std::make_move_iterator(from), std::make_move_iterator(_elements.end()));
  }
  _elements.erase(_elements.begin() + static_cast<std::ptrdiff_t>(first), _elements.end());
  return read;
}

bool FastJsonReader::String(std::string& out) {
  ++_at;
  while (true) {
    const char* run = _at;
    while (_at != _end && !EndsStringRun(*_at)) ++_at;
    out.append(run, _at);
    if (_at == _end || static_cast<unsigned char>(*_at) < 0x20) return false;
    if (*_at == '"') {
      ++_at;
      return out.size() <= _maxStringBytes;
    }
    if (_end - _at < 2) return false;
    switch (_at[1]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default: return false;  // \u and anything else: the general parser's to judge
    }
    _at += 2;
  }
}

namespace {

// The correctly rounded double of the text [start, end), as the general parser's strtod gives.
bool ReadDouble(const char* start, const char* end, double& out) {
#if defined(__cpp_lib_to_chars)
  const auto [stop, error] = std::from_chars(start, end, out, std::chars_format::general);
  return error == std::errc() && stop == end;
#else
  // Libraries without floating-point from_chars (the web build's): strtod on a terminated copy.
  // The longer numbers are left to the general parser.
  char text[64];
  const auto length = static_cast<std::size_t>(end - start);
  if (length >= sizeof text) return false;
  std::memcpy(text, start, length);
  text[length] = '\0';
  char* stop = nullptr;
  errno = 0;
  out = std::strtod(text, &stop);
  return errno == 0 && stop == text + length;
#endif
}

}  // namespace

// The number grammar of JSON; a whole number is unsigned when not negative, as the general
// parser makes it, and one that does not fit 64 bits, or a fraction that does not fit a
// double, is left to the general parser.
bool FastJsonReader::Number(Json& out) {
  const char* start = _at;
  const bool negative = At('-');
  if (negative) ++_at;
  if (At('0')) {
    ++_at;
  } else if (_at != _end && IsDigit(*_at)) {
    while (_at != _end && IsDigit(*_at)) ++_at;
  } else {
    return false;
  }
  bool whole = true;
  if (At('.')) {
    whole = false;
    ++_at;
    if (_at == _end || !IsDigit(*_at)) return false;
    while (_at != _end && IsDigit(*_at)) ++_at;
  }
  if (At('e') || At('E')) {
    whole = false;
    ++_at;
    if (At('+') || At('-')) ++_at;
    if (_at == _end || !IsDigit(*_at)) return false;
    while (_at != _end && IsDigit(*_at)) ++_at;
  }
  if (whole && negative) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(start, _at, value);
    if (error != std::errc() || end != _at) return false;
    out = value;
  } else if (whole) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(start, _at, value);
    if (error != std::errc() || end != _at) return false;
    out = value;
  } else {
    double value = 0;
    if (!ReadDouble(start, _at, value) || !std::isfinite(value)) return false;
    out = value;
  }
  return true;
}

bool FastJsonReader::Word(std::string_view word) {
  if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) return false;
  _at += word.size();
  return true;
}

}  // namespace engine::assets
