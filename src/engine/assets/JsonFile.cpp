#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace engine::assets {

namespace {

// nlohmann reports the byte after which parsing failed; designers want line and column.
void LineAndColumn(const std::string& text, std::size_t byte, int& line, int& column) {
  line = 1;
  column = 1;
  const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// "syntax error while parsing object - unexpected '}'; expected string literal" without the
// library's prefix and position.
std::string Reason(const std::string& what) {
  const std::size_t syntax = what.find("syntax error");
  if (syntax != std::string::npos) return what.substr(syntax);
  const std::size_t colon = what.rfind(": ");
  return colon != std::string::npos ? what.substr(colon + 2) : what;
}

// Copying and walking a document recurse once per level; a file nested absurdly deep would
// exhaust the stack, so it is refused here. Content never comes close.
constexpr int kMaxDepth = 256;

bool NestedTooDeep(const nlohmann::json& document) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&document, 1}};
  while (!pending.empty()) {
    const auto [value, depth] = pending.back();
    pending.pop_back();
    if (!value->is_structured()) continue;
    if (depth > kMaxDepth) return true;
    for (const auto& child : *value) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& file, const std::string& displayName,
                                             AssetError& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = {displayName, "", "the file cannot be read"};
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), displayName, error);
}

std::optional<nlohmann::json> JsonFile::Parse(const std::string& text, const std::string& displayName,
                                              AssetError& error) {
  try {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, true, true);
    if (!NestedTooDeep(document)) return document;
    error = {displayName, "", "the file nests objects and arrays deeper than " + std::to_string(kMaxDepth) + " levels"};
    return std::nullopt;
  } catch (const nlohmann::json::parse_error& e) {
    int line = 0;
    int column = 0;
    LineAndColumn(text, e.byte, line, column);
    error = {displayName, "",
             "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                 Reason(e.what())};
  } catch (const std::exception& e) {
    error = {displayName, "", std::string("invalid JSON: ") + e.what()};
  }
  return std::nullopt;
}

}  // namespace engine::assets
