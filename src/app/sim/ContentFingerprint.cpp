#include "app/sim/ContentFingerprint.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace app::sim {

namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= kPrime;
  }
}

}  // namespace

std::string ContentFingerprint::Of(const std::filesystem::path& contentDirectory) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(contentDirectory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error))
      files.push_back(std::filesystem::relative(it->path(), contentDirectory, error).generic_string());
  }
  std::sort(files.begin(), files.end());
  std::uint64_t hash = kOffset;
  std::vector<char> bytes;
  for (const std::string& file : files) {
    Mix(hash, file.c_str(), file.size() + 1);  // the terminator keeps path and bytes apart
    std::ifstream in(contentDirectory / file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::uint64_t size = bytes.size();
    Mix(hash, reinterpret_cast<const char*>(&size), sizeof(size));
    Mix(hash, bytes.data(), bytes.size());
  }
  char text[17];
  std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace app::sim
