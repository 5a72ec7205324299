/*
 * Looks up textures by path in a map, filling a missing entry through the store and falling back
 * to one shared white texture.
 */
#include "render/TextureCache.h"

#include "engine/assets/ResourceStore.h"
#include "render/TextureImage.h"

namespace render {

TextureCache::TextureCache(std::shared_ptr<engine::assets::ResourceStore> store)
    : _store(std::move(store)), _white(std::make_unique<GpuTexture>(TextureImage::Solid(engine::render::Color::White()))) {}

const GpuTexture& TextureCache::Get(const std::string& path) {
  if (path.empty()) return *_white;
  auto it = _textures.find(path);
  if (it == _textures.end()) {
    std::unique_ptr<GpuTexture> texture;
    if (_store != nullptr)
      if (const auto image = _store->Load<TextureImage>(path)) texture = std::make_unique<GpuTexture>(*image);
    // A null result is stored too, so a failed path is not loaded again until Clear.
    it = _textures.emplace(path, std::move(texture)).first;
  }
  return it->second != nullptr ? *it->second : *_white;
}

}  // namespace render
