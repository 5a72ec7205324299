#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/presentation/GamePresentation.h"
#include "render/CoverageTexture.h"
#include "render/SpriteBatch.h"

namespace engine::core {
class World;
}
namespace render {
class SceneRenderer;
}

namespace app::desktop {

// The game's presentation in the window: runs it after each world frame, hands the renderer
// the drawn camera and the head's squash, then draws the particles, the gate labels and the
// edge flash over the scene in a few batched calls. Needs a current GL context.
class WorldPresentation {
 public:
  // The font the gate labels are set in; without it the labels are left out (logged).
  static constexpr const char* kLabelFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr float kLabelFontPixels = 64.0f;

  explicit WorldPresentation(const std::filesystem::path& contentDirectory);

  // Before the scene is drawn.
  void Prepare(engine::core::World& world, render::SceneRenderer& renderer);
  // After it, into the same framebuffer.
  void DrawOver(const render::SceneRenderer& renderer);

  const game::presentation::GamePresentation& Presentation() const { return *_presentation; }
  int LastDrawCalls() const { return _sprites.LastDrawCalls(); }

 private:
  std::unique_ptr<game::presentation::GamePresentation> _presentation;
  render::SpriteBatch _sprites;
  std::unique_ptr<render::CoverageTexture> _fontTexture;
  std::unique_ptr<render::CoverageTexture> _dot;
  std::unique_ptr<render::CoverageTexture> _edge;
  std::vector<engine::render::SpriteVertex> _flash;
};

}  // namespace app::desktop
