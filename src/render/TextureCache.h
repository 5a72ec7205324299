#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "render/GpuTexture.h"

namespace engine::assets {
class ResourceStore;
}

namespace render {

// GL textures by resource path, loaded through the resource store on first use. A texture
// that cannot be loaded is reported once (the store logs the file and the problem) and drawn
// as plain white, so the material's colour still shows.
class TextureCache {
 public:
  // Without a store every path draws white.
  explicit TextureCache(std::shared_ptr<engine::assets::ResourceStore> store);

  // The texture of `path`; white for an empty path.
  const GpuTexture& Get(const std::string& path);
  const GpuTexture& White() const { return *_white; }
  void Clear() { _textures.clear(); }

 private:
  std::shared_ptr<engine::assets::ResourceStore> _store;
  std::unique_ptr<GpuTexture> _white;
  // Null for a path that failed to load.
  std::unordered_map<std::string, std::unique_ptr<GpuTexture>> _textures;
};

}  // namespace render
