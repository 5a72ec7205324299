/*
 * Bakes the label font and two generated coverage textures once, then feeds the scene renderer and
 * draws flat quads over its result. Each frame, Prepare has to run before the scene is drawn,
 * because it advances the presentation and sets the camera pose and head adjustment the renderer
 * will use. DrawOver has to run after it, since it places particles and labels with the
 * view-projection the renderer used last. A missing font or an unready sprite batch is logged and
 * the program carries on.
 */
#include "app/desktop/WorldPresentation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/FontAtlas.h"
#include "render/SceneRenderer.h"

namespace app::desktop {

namespace {

constexpr int kDotSize = 32;
constexpr int kEdgeSize = 64;
const engine::render::Color kFlashColor{0.95f, 0.08f, 0.06f, 1.0f};

// A round particle with a soft rim.
std::vector<std::uint8_t> SoftDot() {
  std::vector<std::uint8_t> pixels(kDotSize * kDotSize);
  for (int y = 0; y < kDotSize; ++y)
    for (int x = 0; x < kDotSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Coverage is full out to radius 0.75 and falls linearly to zero at radius 1: r = 0.875
      // gives 0.125 / 0.25 = 0.5, stored as 127. The clamp holds the corners, where r exceeds 1,
      // at zero.
      pixels[static_cast<std::size_t>(y * kDotSize + x)] =
          static_cast<std::uint8_t>(255.0f * std::clamp((1.0f - r) / 0.25f, 0.0f, 1.0f));
    }
  return pixels;
}

// Clear in the middle of the screen, full at its edges.
std::vector<std::uint8_t> EdgeGlow() {
  std::vector<std::uint8_t> pixels(kEdgeSize * kEdgeSize);
  for (int y = 0; y < kEdgeSize; ++y)
    for (int x = 0; x < kEdgeSize; ++x) {
      const float dx = std::abs((static_cast<float>(x) + 0.5f) / kEdgeSize * 2.0f - 1.0f);
      const float dy = std::abs((static_cast<float>(y) + 0.5f) / kEdgeSize * 2.0f - 1.0f);
      // Taking the larger of dx and dy makes square bands rather than rings. Up to 0.55 from the
      // centre the value is zero; in the outermost pixel it is (0.984 - 0.55) / 0.45 = 0.965,
      // which squared gives 237.
      const float edge = std::clamp((std::max(dx, dy) - 0.55f) / 0.45f, 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(y * kEdgeSize + x)] = static_cast<std::uint8_t>(255.0f * edge * edge);
    }
  return pixels;
}

std::shared_ptr<const engine::render::FontAtlas> BakeLabelFont() {
  std::string error;
  auto font = engine::render::FontAtlas::Bake(WorldPresentation::kLabelFontFile, WorldPresentation::kLabelFontPixels,
                                               std::u32string(U"\u2194\u25C9"), error);
  if (font == nullptr) engine::core::Log::Error("gate labels are left out: " + error);
  return font;
}

}  // namespace

WorldPresentation::WorldPresentation(const std::filesystem::path& contentDirectory)
    : _presentation(std::make_unique<game::presentation::GamePresentation>(contentDirectory, BakeLabelFont())) {
  // Without a font _fontTexture stays null, which is what DrawOver tests before it draws the
  // labels.
  if (const auto* font = _presentation->Font())
    _fontTexture = std::make_unique<render::CoverageTexture>(font->Width(), font->Height(), font->Pixels());
  const auto dot = SoftDot();
  _dot = std::make_unique<render::CoverageTexture>(kDotSize, kDotSize, dot);
  const auto edge = EdgeGlow();
  _edge = std::make_unique<render::CoverageTexture>(kEdgeSize, kEdgeSize, edge);
  // Sized once for a single sprite, because DrawOver writes the flash quad into this storage
  // through a raw pointer.
  _flash.resize(engine::render::kVerticesPerSprite);
  if (!_sprites.Ready()) engine::core::Log::Error("effects are not drawn: " + _sprites.Error());
}

void WorldPresentation::Prepare(engine::core::World& world, render::SceneRenderer& renderer) {
  _presentation->Update(world, world.DeltaTime());
  if (const auto pose = _presentation->DrawnCamera()) {
    renderer.SetViewPose(render::SceneRenderer::ViewPose{pose->position, pose->rotation});
  } else {
    // Clears a pose set in an earlier frame, so a stale camera is not kept once the presentation
    // has none to offer.
    renderer.SetViewPose(std::nullopt);
  }
  renderer.SetDrawnAdjustment(_presentation->HeadDrawers(), _presentation->HeadAdjustment());
}

void WorldPresentation::DrawOver(const render::SceneRenderer& renderer) {
  _sprites.ResetStats();
  const common::Mat4& viewProjection = renderer.LastViewProjection();
  _sprites.Draw(_presentation->ParticleQuads(), *_dot, viewProjection);
  if (_fontTexture != nullptr) _sprites.Draw(_presentation->LabelQuads(), *_fontTexture, viewProjection);
  const float flash = _presentation->Feedback().FlashStrength();
  if (flash > 0.0f) {
    engine::render::Color color = kFlashColor;
    color.a = flash;
    // In clip space over the whole screen, in front of everything.
    engine::render::AppendSprite(_flash.data(), {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0}, {1, 1}, color);
    // The identity matrix leaves the quad's corners where they are, so the flash stays fixed to
    // the screen however the camera moves.
    _sprites.Draw(_flash, *_edge, common::Mat4::Identity());
  }
}

}  // namespace app::desktop
