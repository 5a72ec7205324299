#pragma once

#include <filesystem>
#include <string>

namespace app::sim {

// A hash of a content folder: every file's path (relative, '/'-separated) and bytes, in path
// order. A recording is replayed only on content with the fingerprint it was made on.
class ContentFingerprint {
 public:
  // Sixteen hex digits; files that cannot be read count by their path alone.
  static std::string Of(const std::filesystem::path& contentDirectory);
};

}  // namespace app::sim
