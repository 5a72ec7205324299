#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::assets {

// Reads a well-formed data file (comments allowed) straight into a document, several times
// faster than the general parser, and builds exactly the document the general parser would.
// It takes only what it can be sure of: on anything else (any syntax error, a container
// nested deeper than `maxDepth`, a string or key longer than `maxStringBytes`, a key written
// twice, a \u escape, a number that does not fit its kind, a NUL in a comment) it gives
// nullopt, and the general parser reads the file and words the problem. The text must
// already be known to be UTF-8.
class FastJsonReader {
 public:
  static std::optional<nlohmann::json> Read(std::string_view text, int maxDepth, std::size_t maxStringBytes);

 private:
  FastJsonReader(std::string_view text, int maxDepth, std::size_t maxStringBytes);
  ~FastJsonReader();
  FastJsonReader(const FastJsonReader&) = delete;
  FastJsonReader& operator=(const FastJsonReader&) = delete;

  // Whitespace and comments; most calls find a value or a separator straight away.
  bool SkipSpace() {
    if (_at != _end && *_at != ' ' && *_at != '\n' && *_at != '\r' && *_at != '\t' && *_at != '/') return true;
    return SkipSpaceAndComments();
  }
  bool SkipSpaceAndComments();
  bool Value(nlohmann::json& out, int depth);
  template <class ReadOne>
  bool Container(int depth, char close, ReadOne&& readOne);
  bool Object(nlohmann::json& out, int depth);
  bool Array(nlohmann::json& out, int depth);
  bool String(std::string& out);
  bool Number(nlohmann::json& out);
  bool Word(std::string_view word);
  bool At(char c) const { return _at != _end && *_at == c; }
  bool Take(char c);  // steps over `c` when it is next

  const char* _at;
  const char* _end;
  int _maxDepth;
  std::size_t _maxStringBytes;
  // The elements of the arrays being read, innermost last: an array is made at its close
  // with exactly its size, in one allocation instead of one per doubling. The list is the
  // thread's, kept between files.
  std::vector<nlohmann::json> _elements;
};

}  // namespace engine::assets
