#include "engine/assets/ContentPath.h"

#include <sys/stat.h>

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
                                             std::string& error, bool* regularFile) const {
  if (regularFile != nullptr) *regularFile = false;
  error = ProblemWith(resourcePath);
  if (!error.empty()) return std::nullopt;
  // The root joined with the relative path as the path operator joins them.
  std::string file = _root.native();
  if (!file.empty() && file.back() != '/') file += '/';
  const std::size_t relativeStart = file.size();
  file.append(resourcePath).append(extension);
  std::error_code ec;
  bool regular = false;
  if (!StaysInside(file, relativeStart, ec, regular)) {
    error = ec == std::errc::too_many_symbolic_link_levels
                ? "the resource path \"" + std::string(resourcePath) + "\" is a loop of symbolic links"
                : "the resource path \"" + std::string(resourcePath) + "\" leads outside the content folder";
    return std::nullopt;
  }
  if (regularFile != nullptr) *regularFile = regular;
  return fs::path(std::move(file));
}

// The walk is lstat per part below the root: a part that is no symbolic link cannot lead
// out (the parts are checked for "." and ".." already), so only a link found on the way costs
// the full canonical comparison. weakly_canonical on every load asked readlink of every part,
// and each of those failed for plain files and folders. Each part is looked at in place, its
// end cut off for the call. The last part's look also tells whether the file is a regular one.
bool ContentPath::StaysInside(std::string& file, std::size_t relativeStart, std::error_code& ec,
                              bool& regularFile) const {
  for (std::size_t end = file.find('/', relativeStart);; end = file.find('/', end + 1)) {
    const bool last = end == std::string::npos;
    if (!last) file[end] = '\0';
    struct stat status {};
    const bool failed = ::lstat(file.c_str(), &status) != 0;
    if (!last) file[end] = '/';
    if (failed) return true;  // nothing below can be a link
    if (S_ISLNK(status.st_mode)) return LinkStaysInside(fs::path(file), ec);
    if (last) {
      regularFile = S_ISREG(status.st_mode);
      return true;
    }
  }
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
