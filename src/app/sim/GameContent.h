#pragma once

#include <filesystem>
#include <memory>

namespace engine::assets {
class ResourceStore;
class TypeRegistry;
}  // namespace engine::assets

namespace app::sim {

// Everything data files may name, registered once, and a resource store over a content folder
// that loads every kind of asset the game uses.
class GameContent {
 public:
  static void RegisterTypes(engine::assets::TypeRegistry& registry);
  static std::shared_ptr<engine::assets::ResourceStore> CreateStore(const std::filesystem::path& contentRoot);
};

}  // namespace app::sim
