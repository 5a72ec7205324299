/*
 * Joins file, path and problem into one message; without a file, the path is left out too.
 */
#include "engine/assets/AssetError.h"

#include "engine/assets/TextSafety.h"

namespace engine::assets {

std::string AssetError::Message() const {
  if (file.empty()) return TextSafety::Printable(problem);
  std::string message = file + ": ";
  if (!jsonPath.empty()) message += jsonPath + ": ";
  return TextSafety::Printable(message + problem);
}

}  // namespace engine::assets
