/*
 * Reduces a content folder to one text fingerprint by hashing each regular file's relative path
 * and bytes, so renaming a file changes the input as much as editing it.
 */
#include "app/sim/ContentFingerprint.h"

#include "app/sim/StateHash.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace app::sim {

std::string ContentFingerprint::Of(const std::filesystem::path& contentDirectory) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(contentDirectory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error))
      files.push_back(std::filesystem::relative(it->path(), contentDirectory, error).generic_string());
  }
  // Directory iteration order is unspecified; sorting makes equal folders feed the hash in the
  // same order.
  std::sort(files.begin(), files.end());
  StateHash hash;
  std::string bytes;
  for (const std::string& file : files) {
    hash.AddText(file);
    std::ifstream in(contentDirectory / file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    hash.AddText(bytes);
  }
  return hash.Text();
}

}  // namespace app::sim
