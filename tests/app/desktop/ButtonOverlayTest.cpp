/*
 * Renders the overlay's buttons into an offscreen target and checks single pixels of the result.
 * Two buttons go into a world, one of them inactive; the overlay adds its shapes to ImGui's
 * background draw list, ImGui's frame end draws them, and the pixels are read back while the
 * target is still bound.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "render/GlApi.h"
#include <imgui.h>

#include "GlTestContext.h"
#include "app/desktop/ButtonOverlay.h"
#include "app/desktop/ImGuiLayer.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "render/FrameCapture.h"
#include "render/OffscreenTarget.h"

namespace desktop_test {
namespace {

using engine::render::Color;

class ButtonOverlayTest : public GlTest {};

// The narrow green band tells the button's yellow from the black clear colour, and the low blue
// limit keeps white out.
bool IsButtonYellow(const Color& c) { return c.r > 0.9f && c.g > 0.65f && c.g < 0.85f && c.b < 0.1f; }

// Screens' buttons are drawn where their templates place them on the UI canvas, the
// same rectangle the pointer system hit-tests.
TEST_F(ButtonOverlayTest, ButtonsAreDrawnAtTheirTemplateRectangles) {
  int width = 0, height = 0;
  Window()->DrawableSize(width, height);
  engine::core::World world;
  auto& shown = world.CreateObject("Next").AddComponent<engine::ui::Button>();
  shown.rect.anchor = {0.25f, 0.5f};
  shown.rect.size = {300.0f, 200.0f};
  shown.label = "Next";
  auto& hidden = world.CreateObject("Hidden").AddComponent<engine::ui::Button>();
  hidden.rect.anchor = {0.75f, 0.5f};
  hidden.rect.size = {300.0f, 200.0f};
  hidden.Object().SetActive(false);

  app::desktop::ImGuiLayer imgui(*Window());
  app::desktop::ButtonOverlay overlay;
  render::OffscreenTarget target(width, height);
  ASSERT_TRUE(target.Complete());
  target.Bind();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  imgui.BeginFrame();
  const ImGuiIO& io = ImGui::GetIO();
  overlay.Draw(world, *ImGui::GetBackgroundDrawList(), imgui.DisplayFont(), io.DisplaySize.x, io.DisplaySize.y);
  imgui.EndFrame();
  const auto image = render::FrameCapture::Read(width, height);
  render::OffscreenTarget::Unbind();

  EXPECT_EQ(overlay.DrawnCount(), 1) << "only switched-on buttons are drawn";
  // The rectangle's corner area, off the label.
  // UI units measure the short side: this window is landscape.
  const int left = width / 4 - static_cast<int>(120.0f * std::min(width, height) / 1080.0f);
  // On the suite's 320 by 180 window one UI unit is 180 / 1080 of a pixel, so the button is 50
  // pixels wide around x = 80. The sample sits at 80 - 20 = 60, 5 pixels inside its left edge.
  EXPECT_TRUE(IsButtonYellow(image.PixelAt(left, height / 2)));
  EXPECT_FALSE(IsButtonYellow(image.PixelAt(width * 3 / 4, height / 2)));
  EXPECT_FALSE(IsButtonYellow(image.PixelAt(width / 2, height / 2)));
}

}  // namespace
}  // namespace desktop_test
