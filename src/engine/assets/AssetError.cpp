#include "engine/assets/AssetError.h"

namespace engine::assets {

std::string AssetError::Message() const {
  if (file.empty()) return problem;
  std::string message = file + ": ";
  if (!jsonPath.empty()) message += jsonPath + ": ";
  return message + problem;
}

}  // namespace engine::assets
