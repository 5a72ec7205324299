/*
 * Registers a callback that builds a controller asset from a parsed document and reports problems
 * through the source's own error list.
 */
#include "engine/animation/AnimationLoaders.h"

#include "engine/animation/AnimationControllerAsset.h"
#include "engine/assets/ResourceStore.h"

namespace engine::animation {

void AddAnimationLoaders(assets::ResourceStore& store) {
  store.AddLoader<AnimationControllerAsset>([](const nlohmann::json& document, assets::AssetSource& source) {
    return AnimationControllerAsset::FromJson(document, source.file, source.errors);
  });
}

}  // namespace engine::animation
