#include "engine/assets/ContentPath.h"

#include <system_error>

namespace engine::assets {

namespace fs = std::filesystem;

ContentPath::ContentPath(fs::path root) : _root(std::move(root)) {}

std::string ContentPath::ProblemWith(std::string_view path) {
  if (path.empty()) return "the resource path is empty";
  if (path.front() == '/') return "the resource path \"" + std::string(path) + "\" is absolute";
  if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return "the resource path \"" + std::string(path) + "\" contains a character that is not allowed (\\ : or NUL)";
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..")
      return "the resource path \"" + std::string(path) + "\" leaves or skips a folder (empty, \".\" or \"..\" part)";
    start = end + 1;
  }
  return {};
}

std::optional<fs::path> ContentPath::Resolve(std::string_view resourcePath, std::string_view extension,
                                             std::string& error) const {
  error = ProblemWith(resourcePath);
  if (!error.empty()) return std::nullopt;
  const fs::path relative(std::string(resourcePath) + std::string(extension));
  fs::path file = _root / relative;
  std::error_code ec;
  if (!StaysInside(file, relative, ec)) {
    error = ec == std::errc::too_many_symbolic_link_levels
                ? "the resource path \"" + std::string(resourcePath) + "\" is a loop of symbolic links"
                : "the resource path \"" + std::string(resourcePath) + "\" leads outside the content folder";
    return std::nullopt;
  }
  return file;
}

// The walk is lstat per part below the root: a part that is no symbolic link cannot lead
// out (the parts are checked for "." and ".." already), so only a link found on the way costs
// the full canonical comparison. weakly_canonical on every load asked readlink of every part,
// and each of those failed for plain files and folders.
bool ContentPath::StaysInside(const fs::path& file, const fs::path& relative, std::error_code& ec) const {
  fs::path walked = _root;
  for (const fs::path& part : relative) {
    walked /= part;
    const fs::file_status status = fs::symlink_status(walked, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;  // nothing below can be a link
    if (status.type() == fs::file_type::symlink) return LinkStaysInside(file, ec);
  }
  return true;
}

bool ContentPath::LinkStaysInside(const fs::path& file, std::error_code& ec) const {
  const fs::path root = fs::weakly_canonical(_root, ec);
  if (ec) return false;
  // weakly_canonical follows every symbolic link that exists along the way.
  const fs::path target = fs::weakly_canonical(file, ec);
  if (ec) return false;
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    if (r->empty() && std::next(r) == root.end()) break;  // a trailing separator
    if (t == target.end() || *r != *t) return false;
  }
  return true;
}

}  // namespace engine::assets
