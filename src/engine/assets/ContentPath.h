#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::assets {

// Turns resource paths ("Configs/GameConfig") into files under the content folder, refusing
// every path that could leave it: absolute paths, drive letters, backslashes, empty, "." or
// ".." segments, and files that a symbolic link resolves to outside the folder.
class ContentPath {
 public:
  explicit ContentPath(std::filesystem::path root);

  const std::filesystem::path& Root() const { return _root; }

  // The file for the resource path with the extension appended (".json"), or nullopt with
  // `error` saying why the path is refused. The file need not exist. `regularFile`, when
  // given, is set to whether the walk found the file itself a regular file and no link.
  std::optional<std::filesystem::path> Resolve(std::string_view resourcePath, std::string_view extension,
                                               std::string& error, bool* regularFile = nullptr) const;

  // The reason a resource path is malformed, or empty when it is well formed.
  static std::string ProblemWith(std::string_view resourcePath);

 private:
  bool StaysInside(std::string& file, std::size_t relativeStart, std::error_code& ec, bool& regularFile) const;
  bool LinkStaysInside(const std::filesystem::path& file, std::error_code& ec) const;

  std::filesystem::path _root;
};

}  // namespace engine::assets
