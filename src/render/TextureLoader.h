#pragma once

namespace engine::assets {
class ResourceStore;
}

namespace render {

// Teaches a resource store to load TextureImage assets (see TextureImage.h for the format).
class TextureLoader {
 public:
  static void Register(engine::assets::ResourceStore& store);
};

}  // namespace render
