#pragma once

namespace engine::assets {
class ResourceStore;
}

namespace engine::animation {

// Lets the store load animation controller assets by resource path ("Animations/SnakeHead"),
// so "controller" fields of AnimationController components resolve.
void AddAnimationLoaders(assets::ResourceStore& store);

}  // namespace engine::animation
