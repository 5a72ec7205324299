#include "engine/assets/AssetError.h"

namespace engine::assets {

std::string AssetError::Message() const {
  std::string message = file.empty() ? std::string("(no file)") : file;
  message += ": ";
  if (!jsonPath.empty()) message += jsonPath + ": ";
  return message + problem;
}

}  // namespace engine::assets
