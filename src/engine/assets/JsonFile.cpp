#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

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
    return nlohmann::json::parse(text, nullptr, true, true);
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
