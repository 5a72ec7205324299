// Screenshots of bundled levels made as `coil --screenshot` makes them, checked pixel by
// pixel where the presentation draws: a gate's label, a burst, an enemy's eyes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ContentPlaying.h"
#include "app/desktop/DesktopGame.h"
#include "app/desktop/WorldPresentation.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/snake/control/SnakeController.h"
#include "render/TextureImage.h"

namespace {

namespace fs = std::filesystem;
using app::desktop::DesktopGame;
using engine::render::Color;

const fs::path kInputs = fs::path(COIL_TEST_SOURCE_DIR) / "../../game/scenarios/inputs";

struct Shot {
  std::unique_ptr<DesktopGame> game;
  int exitCode = -1;
};

Shot Capture(int levelIndex, const fs::path& input, int frames, int width = 540, int height = 960,
             const fs::path& content = {}) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::desktop::DesktopOptions options;
  if (!content.empty()) options.contentDirectory = content;
  options.screenshotFile = fs::temp_directory_path() / ("coil-presentation-" + std::to_string(::getpid()) + ".png");
  options.frames = frames;
  options.startLevelIndex = levelIndex;
  options.inputFile = input;
  options.windowWidth = width;
  options.windowHeight = height;
  Shot shot{std::make_unique<DesktopGame>(options)};
  shot.exitCode = shot.game->Run();
  fs::remove(options.screenshotFile);
  return shot;
}

// Where a world point lands in the screenshot (pixels from the top left), seen from the
// camera the presentation drew from.
bool Project(const DesktopGame& game, const common::Vec3& point, int& x, int& y) {
  const engine::render::Camera* camera = engine::render::Camera::Main(*game.World());
  const auto pose = game.Presentation()->Presentation().DrawnCamera();
  if (camera == nullptr || !pose) return false;
  const common::Mat4 view = common::Mat4::TRS(pose->position, pose->rotation, common::Vec3::One()).Inverse();
  const common::Vec3 clip = (camera->ProjectionMatrix() * view).MultiplyPoint(point);
  const render::TextureImage& image = game.Screenshot();
  x = static_cast<int>((clip.x * 0.5f + 0.5f) * static_cast<float>(image.width));
  y = static_cast<int>((0.5f - clip.y * 0.5f) * static_cast<float>(image.height));
  return std::abs(clip.x) < 1.0f && std::abs(clip.y) < 1.0f;
}

int CountAround(const render::TextureImage& image, int cx, int cy, int reachX, int reachY,
                const std::function<bool(const Color&)>& match) {
  int count = 0;
  for (int y = std::max(0, cy - reachY); y < std::min(image.height, cy + reachY); ++y)
    for (int x = std::max(0, cx - reachX); x < std::min(image.width, cx + reachX); ++x)
      if (match(image.PixelAt(x, y))) ++count;
  return count;
}

bool NearWhite(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.82f; }

#define SKIP_WITHOUT_GL(shot)                                                                   \
  if ((shot).exitCode == DesktopGame::kExitNoWindow)                                            \
    GTEST_SKIP() << "no GL context can be created on this machine: " << (shot).game->Error(); \
  ASSERT_EQ((shot).exitCode, DesktopGame::kExitOk) << (shot).game->Error()

TEST(PresentationScreenshotTest, TheFirstGatesOfLevelTwoShowTheirLabels) {
  // Past the single gate that opens level 2, with its first pair ahead.
  const Shot shot = Capture(1, kInputs / "Level2.json", 210);
  SKIP_WITHOUT_GL(shot);
  const render::TextureImage& image = shot.game->Screenshot();
  const auto& labels = shot.game->Presentation()->Presentation().Labels().Labels();
  ASSERT_GE(labels.size(), 2u) << "level 2 has pairs of gates";
  int checked = 0;
  for (const auto& label : labels) {
    game::presentation::GateLabels::Placement place;
    int x = 0, y = 0;
    if (!game::presentation::GateLabels::Place(label, place) || !Project(*shot.game, place.centre, x, y)) continue;
    // Only gates close enough to read: within the lower two thirds of the picture.
    if (y < image.height / 3) continue;
    ++checked;
    const int onLabel = CountAround(image, x, y, image.width / 10, image.height / 60, NearWhite);
    EXPECT_GT(onLabel, 150) << "label \"" << label.lines[0].text << "\" at (" << x << ", " << y << ")";
    // Below the plate, on the road, there is no label colour.
    const int below = CountAround(image, x, y + image.height / 8, image.width / 10, image.height / 60, NearWhite);
    EXPECT_LT(below, onLabel / 10);
  }
  EXPECT_GE(checked, 2);
}

TEST(PresentationScreenshotTest, ABurstShowsTheFrameAfterFoodIsEaten) {
  // Find the frame the first burst starts in, then capture the frame after it.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::desktop::DesktopOptions probeOptions;
  probeOptions.startLevelIndex = 0;
  probeOptions.inputFile = fs::path(COIL_TEST_SOURCE_DIR) / "fixtures/HoldOneSecond.json";
  probeOptions.screenshotFile = fs::temp_directory_path() / "coil-probe-never-written.png";
  probeOptions.frames = 1;
  int burstFrame = 0;
  {
    // One game window at a time: the probe goes before the capture opens its own.
    DesktopGame probe(probeOptions);
    if (const int code = probe.Start(); code != DesktopGame::kExitOk) {
      if (code == DesktopGame::kExitNoWindow) GTEST_SKIP() << probe.Error();
      FAIL() << probe.Error();
    }
    for (int frame = 1; frame <= 600 && burstFrame == 0; ++frame) {
      probe.Frame();
      if (probe.Presentation()->Presentation().BurstCount() > 0) burstFrame = frame;
    }
  }
  ASSERT_GT(burstFrame, 0) << "the snake ate nothing in ten seconds";

  const Shot shot = Capture(0, probeOptions.inputFile, burstFrame + 1);
  SKIP_WITHOUT_GL(shot);
  const auto& presentation = shot.game->Presentation()->Presentation();
  const auto quads = presentation.ParticleQuads();
  ASSERT_FALSE(quads.empty()) << "the burst's particles are alive";
  const Color food = quads[0].color;
  const auto sameColour = [&](const Color& c) {
    return std::abs(c.r - food.r) < 0.2f && std::abs(c.g - food.g) < 0.2f && std::abs(c.b - food.b) < 0.2f;
  };
  const render::TextureImage& image = shot.game->Screenshot();
  int seen = 0;
  for (std::size_t i = 0; i < quads.size(); i += engine::render::kVerticesPerSprite) {
    int x = 0, y = 0;
    const common::Vec3 centre = (quads[i].position + quads[i + 2].position) * 0.5f;
    if (Project(*shot.game, centre, x, y) && CountAround(image, x, y, 2, 2, sameColour) > 0) ++seen;
  }
  // Some stand behind the head; those in the open show.
  EXPECT_GE(seen, 3) << "particles show in the food's colour where they stand";
}

TEST(PresentationScreenshotTest, AnEnemysHeadShowsItsEyes) {
  // The enemies' proving ground: an edible snake crawls up the lane ahead of the player.
  const ContentPlaying content("Levels/TestEnemies");
  const Shot shot = Capture(0, fs::path(COIL_TEST_SOURCE_DIR) / "fixtures/HoldOneSecond.json", 40, 1080, 1920,
                            content.Folder());
  SKIP_WITHOUT_GL(shot);
  engine::core::World& world = *shot.game->World();
  const engine::core::SceneObject* eye = nullptr;
  std::vector<game::snake::control::SnakeController*> snakes;
  world.FindComponents(snakes);
  for (const auto* snake : snakes)
    if (snake->Type() == common::SnakeType::Enemy && eye == nullptr)
      if (const auto* found = snake->Object().FindChild("Head/Skull/EyeLeft"); found != nullptr && found->ActiveInHierarchy())
        eye = found;
  ASSERT_NE(eye, nullptr) << "an enemy snake with eyes is in the level";
  int x = 0, y = 0;
  ASSERT_TRUE(Project(*shot.game, eye->GetTransform().Position(), x, y)) << "the enemy's head is in view";
  const render::TextureImage& image = shot.game->Screenshot();
  EXPECT_GT(CountAround(image, x, y, 14, 14, NearWhite), 10) << "white of the eye around (" << x << ", " << y << ")";
}

TEST(PresentationScreenshotTest, DuringAFallOffTheRoadTheCameraStaysAboveItAndShowsTheSky) {
  // Level 5 held straight on runs into the sea between the branches of its fork; a small phone's
  // window keeps the 735 frames drawn cheap.
  const Shot shot = Capture(4, fs::path(COIL_TEST_SOURCE_DIR) / "fixtures/HoldOneSecond.json", 735, 360, 640);
  SKIP_WITHOUT_GL(shot);
  const auto& presentation = shot.game->Presentation()->Presentation();
  ASSERT_TRUE(presentation.Camera().Falling()) << "the snake has run off the road at the fork";
  ASSERT_TRUE(presentation.Camera().LastRoadHeight());
  const auto pose = presentation.DrawnCamera();
  ASSERT_TRUE(pose);
  EXPECT_GT(pose->position.y, *presentation.Camera().LastRoadHeight() + 1.0f);

  // The upper half is sky and sea (blue), not the sand of a road block seen from inside.
  const render::TextureImage& image = shot.game->Screenshot();
  int sand = 0, blue = 0, sampled = 0;
  for (int y = 0; y < image.height / 2; y += 2)
    for (int x = 0; x < image.width; x += 2) {
      const Color c = image.PixelAt(x, y);
      ++sampled;
      if (c.r > c.b + 0.05f) ++sand;
      if (c.b > c.r + 0.1f) ++blue;
    }
  EXPECT_LT(sand, sampled / 10);
  EXPECT_GT(blue, sampled * 3 / 4);
}

}  // namespace
