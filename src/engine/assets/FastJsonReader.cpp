#include "engine/assets/FastJsonReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine::assets {

using Json = nlohmann::json;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

FastJsonReader::FastJsonReader(std::string_view text, int maxDepth, std::size_t maxStringBytes)
    : _at(text.data()), _end(text.data() + text.size()), _maxDepth(maxDepth), _maxStringBytes(maxStringBytes) {}

std::optional<Json> FastJsonReader::Read(std::string_view text, int maxDepth, std::size_t maxStringBytes) {
  FastJsonReader reader(text, maxDepth, maxStringBytes);
  Json document;
  if (!reader.SkipSpace() || !reader.Value(document, 0) || !reader.SkipSpace() || reader._at != reader._end)
    return std::nullopt;
  return document;
}

// Whitespace and comments, where the general parser allows them. False on what only the
// general parser should judge: a lone '/', a comment left open, a NUL inside one.
bool FastJsonReader::SkipSpace() {
  while (true) {
    while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) ++_at;
    if (!At('/')) return true;
    if (_end - _at < 2) return false;
    if (_at[1] == '/') {
      for (_at += 2; _at != _end && *_at != '\n' && *_at != '\r'; ++_at)
        if (*_at == '\0') return false;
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
bool FastJsonReader::Container(Json& out, int depth, Json::value_t type, char close, ReadOne&& readOne) {
  if (depth >= _maxDepth) return false;
  ++_at;
  out = Json(type);
  if (!SkipSpace()) return false;
  if (Take(close)) return true;
  while (true) {
    if (!readOne() || !SkipSpace()) return false;
    if (Take(close)) return true;
    if (!Take(',') || !SkipSpace()) return false;
  }
}

bool FastJsonReader::Object(Json& out, int depth) {
  return Container(out, depth, Json::value_t::object, '}', [&] {
    std::string key;
    if (!At('"') || !String(key) || !SkipSpace() || !Take(':')) return false;
    const auto [member, inserted] = out.get_ref<Json::object_t&>().try_emplace(std::move(key));
    return inserted && SkipSpace() && Value(member->second, depth + 1);
  });
}

bool FastJsonReader::Array(Json& out, int depth) {
  return Container(out, depth, Json::value_t::array, ']', [&] {
    auto& elements = out.get_ref<Json::array_t&>();
    elements.emplace_back();
    return Value(elements.back(), depth + 1);
  });
}

bool FastJsonReader::String(std::string& out) {
  ++_at;
  while (true) {
    const char* run = _at;
    while (_at != _end && *_at != '"' && *_at != '\\' && static_cast<unsigned char>(*_at) >= 0x20) ++_at;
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

// The number grammar of JSON; a whole number is unsigned when not negative, as the general
// parser makes it, and one that does not fit 64 bits, or a fraction that does not fit a
// double, is left to the general parser.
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
