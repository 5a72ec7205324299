// What the player sees of a run's end and of the waiting snake, captured with the game's own
// screenshot run: the victory screen's title and figures above its button, the finished
// level's number, the heads-up display's height in wide windows, and the hint after Try again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "ContentPlaying.h"
#include "app/desktop/DesktopGame.h"
#include "app/desktop/Hud.h"
#include "engine/ui/UiCanvas.h"
#include "render/TextureImage.h"

namespace {

using app::desktop::DesktopGame;
using app::desktop::Hud;
using app::desktop::HudState;
using engine::render::Color;

const std::filesystem::path kFixtures = std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures";

struct Capture {
  std::unique_ptr<DesktopGame> game;
  int exitCode = -1;
};

// One screenshot run; only one game may hold the window (and ImGui) at a time.
Capture Shoot(app::desktop::DesktopOptions options, const std::string& name) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  options.screenshotFile =
      std::filesystem::temp_directory_path() / ("coil-" + name + "-" + std::to_string(::getpid()) + ".png");
  Capture capture;
  capture.game = std::make_unique<DesktopGame>(options);
  capture.exitCode = capture.game->Run();
  std::filesystem::remove(options.screenshotFile);
  return capture;
}

render::TextureImage ShootImage(const app::desktop::DesktopOptions& options, const std::string& name, int& exitCode) {
  const Capture capture = Shoot(options, name);
  exitCode = capture.exitCode;
  EXPECT_EQ(exitCode, DesktopGame::kExitOk) << capture.game->Error();
  return capture.game->Screenshot();
}

#define SKIP_WITHOUT_GL(capture)                                                                      \
  if ((capture).exitCode == DesktopGame::kExitNoWindow)                                               \
    GTEST_SKIP() << "no GL context can be created on this machine: " << (capture).game->Error(); \
  ASSERT_EQ((capture).exitCode, DesktopGame::kExitOk) << (capture).game->Error()

// Pixels in rows [top, bottom) of the middle half of the image that match.
int CountInRows(const render::TextureImage& image, float top, float bottom, const std::function<bool(const Color&)>& match) {
  int count = 0;
  for (int y = std::max(0, static_cast<int>(top)); y < std::min(image.height, static_cast<int>(bottom)); ++y)
    for (int x = image.width / 4; x < image.width * 3 / 4; ++x)
      if (match(image.PixelAt(x, y))) ++count;
  return count;
}

bool IsWhite(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
bool IsTitleGold(const Color& c) { return c.r > 0.85f && c.g > 0.7f && c.g < 0.92f && c.b > 0.1f && c.b < 0.45f; }
bool IsButtonYellow(const Color& c) { return c.r > 0.85f && c.g > 0.65f && c.g < 0.85f && c.b < 0.08f; }

TEST(ResultScreensScreenshot, TheVictoryScreenTellsTheFinishedLevelAboveItsButton) {
  // A short first level, so that a small phone draws 785 frames rather than the 1400 of Level1.
  const ContentPlaying content("Levels/ShortLevel", kFixtures / "ShortLevel.json");
  app::desktop::DesktopOptions options;
  options.contentDirectory = content.Folder();
  options.startLevelIndex = 0;
  options.inputFile = kFixtures / "HoldOneSecond.json";  // held to the finish (frame 745)
  options.frames = 745 + 40;                              // and the screen's appear animation
  options.windowWidth = 360;
  options.windowHeight = 640;
  const Capture capture = Shoot(options, "victory");
  SKIP_WITHOUT_GL(capture);
  const HudState& hud = capture.game->Hud();
  ASSERT_EQ(hud.screen, HudState::Screen::Victory);
  EXPECT_EQ(hud.screenAppear, 1.0f);
  EXPECT_EQ(hud.levelNumber, 1) << "the finished level's number, though the next one is stored";
  EXPECT_EQ(hud.figures.levelNumber, 1);
  EXPECT_GT(hud.figures.length, 10) << "the level's food made the snake longer";

  const render::TextureImage& image = capture.game->Screenshot();
  const Hud::Layout layout = Hud::LayoutFor(hud, static_cast<float>(image.width), static_cast<float>(image.height));
  // The Next button's top, from its template: anchor 0.66 of the canvas height, 160 units tall.
  const float unit = engine::ui::UiCanvas::Scale(static_cast<float>(image.width), static_cast<float>(image.height));
  const float buttonTop = (engine::ui::UiCanvas::Size(image.width, image.height).y * 0.66f - 80.0f) * unit;
  ASSERT_LT(layout.figuresBottom, buttonTop) << "the text ends above the button";

  EXPECT_GT(CountInRows(image, layout.titleTop, layout.titleBottom, IsTitleGold), 150) << "the title is drawn";
  EXPECT_EQ(CountInRows(image, layout.figuresTop, buttonTop, IsTitleGold), 0) << "and nowhere lower";
  EXPECT_GT(CountInRows(image, layout.figuresTop, layout.figuresBottom, IsWhite), 120) << "the figures are drawn";
  EXPECT_GT(CountInRows(image, buttonTop, buttonTop + 160.0f * unit, IsButtonYellow), 800) << "the button below";
  EXPECT_EQ(CountInRows(image, 0, layout.figuresBottom, IsButtonYellow), 0) << "the button covers no text";
  // Dimmed: the sky behind the title is darker than any sky is drawn.
  const Color corner = image.PixelAt(4, image.height / 3);
  EXPECT_LT(corner.r + corner.g + corner.b, 1.6f);
}

// The heads-up display drawn over a running snake changes only the top rows of a wide window:
// the picture with it and without it differ nowhere below 15% of the height.
TEST(ResultScreensScreenshot, TheHudStaysInTheTopRowsOfWideAndTallWindows) {
  struct Shape {
    int width, height;
  };
  for (const Shape shape : {Shape{1920, 1080}, Shape{2520, 1080}, Shape{360, 1080}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    app::desktop::DesktopOptions options;
    options.startLevelIndex = 0;
    options.inputFile = kFixtures / "HoldOneSecond.json";
    options.frames = 31;
    options.windowWidth = shape.width;
    options.windowHeight = shape.height;
    int exitCode = -1;
    const render::TextureImage a = ShootImage(options, "hud", exitCode);
    if (exitCode == DesktopGame::kExitNoWindow) GTEST_SKIP() << "no GL context can be created on this machine";
    options.drawHud = false;
    const render::TextureImage b = ShootImage(options, "nohud", exitCode);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int lowestChanged = -1;
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.05f) continue;
        ++changed;
        lowestChanged = y;
      }
    EXPECT_GT(changed, 500) << "the level number, bar and length are drawn";
    EXPECT_LT(lowestChanged, static_cast<int>(0.15f * static_cast<float>(a.height)))
        << "the road below the top rows is left free";
  }
}

TEST(ResultScreensScreenshot, AfterTryAgainTheHintIsDrawn) {
  app::desktop::DesktopOptions options;
  options.startLevelIndex = 2;
  options.inputFile = kFixtures / "TryAgainOnLevel3.json";
  options.frames = 520;  // Try again at 430; the camera has come back to the new snake
  const Capture capture = Shoot(options, "tryagain");
  SKIP_WITHOUT_GL(capture);
  const HudState& hud = capture.game->Hud();
  EXPECT_EQ(hud.screen, HudState::Screen::None) << "Try again hid the lose screen";
  EXPECT_TRUE(hud.showHint) << "the new snake waits for its first press";
  EXPECT_EQ(hud.levelNumber, 3);
  const render::TextureImage& image = capture.game->Screenshot();
  const Hud::Layout layout = Hud::LayoutFor(hud, static_cast<float>(image.width), static_cast<float>(image.height));
  EXPECT_GT(CountInRows(image, layout.hintTop, layout.hintBottom, IsWhite), 300) << "the hint's text";
  EXPECT_GT(CountInRows(image, layout.handTip, layout.handTip + 140.0f * layout.unit, IsWhite), 300) << "the hand";
}

}  // namespace
