/*
 * Runs the whole desktop game on SDL's offscreen driver and judges it by its results. The first
 * suite plays one scripted run, keeps the finished game alive and lets its tests compare the
 * written image with the game's world, camera and HUD. The later tests each build their own game:
 * one with content that cannot load, one that is paused with Escape, and one whose recorded
 * session is replayed in the headless runner. Where no window can be made, the tests skip instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/desktop/DesktopGame.h"
#include "app/desktop/LevelProgressTracker.h"
#include "app/sim/Recording.h"
#include "app/sim/SimRunner.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "render/TextureImage.h"

namespace {

using app::desktop::DesktopGame;
using engine::render::Color;

constexpr int kFramesHeld = 60;  // one second at the capture's fixed step

// Holds the red and green shares of a colour; the blue share is what remains up to 1, so it needs
// no field.
struct Chromaticity {
  float r, g;
};

// Dividing by the sum removes brightness: (0.8, 0.4, 0.2) and its half-lit (0.4, 0.2, 0.1) both
// give about (0.57, 0.29). Near black the division would blow up noise or divide by zero, so such
// colours count as neutral grey.
Chromaticity ChromaticityOf(const Color& c) {
  const float sum = c.r + c.g + c.b;
  if (sum <= 1e-4f) return {1.0f / 3.0f, 1.0f / 3.0f};
  return {c.r / sum, c.g / sum};
}

// Comparing shares instead of raw channels lets lit and shaded parts of one material match.
bool SameHue(const Color& a, const Color& b) {
  const Chromaticity x = ChromaticityOf(a), y = ChromaticityOf(b);
  return std::abs(x.r - y.r) < 0.04f && std::abs(x.g - y.g) < 0.04f;
}

// The first level as the game configures it, captured with `coil --screenshot` after the
// pointer was held down for a second: one run shared by the checks below.
class FirstLevelScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must be set before the game opens its window, since SDL reads the driver name when its video
    // part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    file = std::filesystem::temp_directory_path() / ("coil-first-level-" + std::to_string(::getpid()) + ".png");
    app::desktop::DesktopOptions options;
    options.screenshotFile = file;
    // 61 frames: the 60 of the held second and one more after them.
    options.frames = kFramesHeld + 1;
    options.startLevelIndex = 0;
    options.inputFile = std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures/HoldOneSecond.json";
    game = std::make_unique<DesktopGame>(options);
    exitCode = game->Run();
  }
  static void TearDownTestSuite() {
    game.reset();
    std::filesystem::remove(file);
  }
  // A skip or a fatal failure here keeps the test body from running, so the bodies can use the
  // game and its world without checking the exit code again.
  void SetUp() override {
    if (exitCode == DesktopGame::kExitNoWindow)
      GTEST_SKIP() << "no GL context can be created on this machine: " << game->Error();
    ASSERT_EQ(exitCode, DesktopGame::kExitOk) << game->Error();
    ASSERT_NE(game->World(), nullptr);
  }

  static render::TextureImage ReadBack() {
    render::TextureImage image;
    std::string problem;
    // This has to be EXPECT: gtest's ASSERT macros return without a value, which a function
    // returning an image cannot do.
    EXPECT_TRUE(render::TextureImage::FromImageFile(file.string(), image, problem)) << problem;
    return image;
  }

  static inline std::filesystem::path file;
  static inline std::unique_ptr<DesktopGame> game;
  static inline int exitCode = -1;
};

TEST_F(FirstLevelScreenshotTest, TheImageIsWrittenAndShowsTheLevel) {
  const render::TextureImage image = ReadBack();
  // The options set no size, so these are the default portrait dimensions.
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  EXPECT_EQ(image.pixels, game->Screenshot().pixels) << "the file holds the frame that was drawn";

  const engine::render::Camera* camera = engine::render::Camera::Main(*game->World());
  ASSERT_NE(camera, nullptr);
  const Color sky = camera->BackgroundColor();
  int sceneryPixels = 0;
  for (int y = 0; y < image.height; y += 2)
    for (int x = 0; x < image.width; x += 2) {
      const Color c = image.PixelAt(x, y);
      // A sample counts as scenery when its three channel differences from the sky add up to more
      // than 0.1, which leaves room for rounding to 8 bits.
      if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 0.1f) ++sceneryPixels;
    }
  // Every second pixel is sampled both ways: 270 * 480 = 129600 samples at this size, of which
  // more than 12960 must differ from the sky.
  const int sampled = (image.width / 2) * (image.height / 2);
  EXPECT_GT(sceneryPixels, sampled / 10) << "the road fills a good part of the view, not just the sky";
  EXPECT_FALSE(game->Hud().showHint) << "the hint goes once the pointer was pressed";
  EXPECT_EQ(game->Hud().levelNumber, 1);
}

TEST_F(FirstLevelScreenshotTest, TheSnakeStandsWhereTheCameraSeesIt) {
  engine::core::World& world = *game->World();
  const engine::core::SceneObject* player = app::desktop::LevelProgressTracker::FindPlayer(world);
  if (player == nullptr) GTEST_SKIP() << "the first level has no player snake yet";
  const auto* drawer = player->GetComponent<engine::render::MeshDrawer>();
  ASSERT_NE(drawer, nullptr) << "the player's body is drawn from its root object";
  ASSERT_NE(drawer->GetMaterial(), nullptr);
  const Color snake = drawer->GetMaterial()->color;

  const engine::render::Camera* camera = engine::render::Camera::Main(world);
  ASSERT_NE(camera, nullptr);
  const common::Vec3 clip = camera->ViewProjection().MultiplyPoint(player->GetTransform().Position());
  ASSERT_LT(std::abs(clip.x), 1.0f) << "the camera keeps the snake in view";
  ASSERT_LT(std::abs(clip.y), 1.0f) << "the camera keeps the snake in view";

  const render::TextureImage image = ReadBack();
  // Maps the range -1 to 1 onto pixels. Image rows run downwards, so y is flipped: a clip y of 0.5
  // lands on row (0.5 - 0.25) * 960 = 240, in the upper half.
  const int cx = static_cast<int>((clip.x * 0.5f + 0.5f) * static_cast<float>(image.width));
  const int cy = static_cast<int>((0.5f - clip.y * 0.5f) * static_cast<float>(image.height));
  // At a width of 540 the reach is 45, giving a box of 90 by 90 pixels. More than 45 * 45 / 8 =
  // 253 of them must match, a small share, because the body need not fill the box.
  const int reach = image.width / 12;
  int snakePixels = 0;
  // The snake may stand close to the image's edge, so the box is cut to the image before pixels
  // are read.
  for (int y = std::max(0, cy - reach); y < std::min(image.height, cy + reach); ++y)
    for (int x = std::max(0, cx - reach); x < std::min(image.width, cx + reach); ++x)
      if (SameHue(image.PixelAt(x, y), snake)) ++snakePixels;
  EXPECT_GT(snakePixels, reach * reach / 8) << "around pixel (" << cx << ", " << cy << ") the snake's colour shows";
  EXPECT_GT(player->GetTransform().Position().z, 1.0f) << "a second of held pointer ran the snake forward";
  ASSERT_TRUE(game->Hud().progress) << "a level with a snake and a finish shows the progress bar";
  EXPECT_GT(*game->Hud().progress, 0.0f);
  EXPECT_LT(*game->Hud().progress, 1.0f);
}

}  // namespace

namespace {

TEST(DesktopGameTest, ContentThatCannotBeLoadedIsReportedWithItsFile) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  app::desktop::DesktopOptions options;
  options.contentDirectory = std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures";  // textures only
  options.screenshotFile = std::filesystem::temp_directory_path() / "coil-never-written.png";
  DesktopGame game(options);
  const int code = game.Run();
  if (code == DesktopGame::kExitNoWindow) GTEST_SKIP() << "no GL context can be created on this machine: " << game.Error();
  EXPECT_EQ(code, DesktopGame::kExitContentNotLoaded);
  EXPECT_NE(game.Error().find("no file Configs/ScreensConfig.json"), std::string::npos) << game.Error();
  EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
}

TEST(DesktopGameTest, EscapePausesTheWorldUntilResumed) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("coil-play-" + std::to_string(::getpid()));
  app::desktop::DesktopOptions options;
  // A folder of its own keeps saved progress from other runs out of this test.
  options.dataDirectory = data;
  {
    DesktopGame game(options);
    const int code = game.Start();
    if (code == DesktopGame::kExitNoWindow) GTEST_SKIP() << "no GL context can be created on this machine: " << game.Error();
    ASSERT_EQ(code, DesktopGame::kExitOk) << game.Error();
    for (int frame = 0; frame < 20; ++frame) game.Frame();
    // The event is zeroed first so that the fields not set here hold no garbage, and it waits in
    // SDL's queue until the game handles events.
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    for (int frame = 0; frame < 20; ++frame) game.Frame();
    ASSERT_NE(game.World(), nullptr);
    EXPECT_TRUE(game.Paused());
    EXPECT_FALSE(game.QuitRequested()) << "Escape pauses instead of quitting";
    // Forty frames have run but the world counts 20, so the frame that took in the key already did
    // not step it.
    EXPECT_EQ(game.World()->Clock().FrameCount(), 20) << "the world stands still from the frame Escape was pressed";
    EXPECT_FALSE(game.World()->Clock().IsFixed()) << "playing measures real time";
    game.SetPaused(false);
    game.Frame();
    // One frame after resuming adds exactly one step; the paused frames are not caught up.
    EXPECT_EQ(game.World()->Clock().FrameCount(), 21);
  }
  std::filesystem::remove_all(data);
}

// What the desktop game records of a scripted session (measured frame times and all) replays
// in the headless runner as the same run: the same frames, level events and state hash.
TEST(DesktopGameTest, ARecordedSessionReplaysInTheRunnerToTheSameOutcomeAndHash) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("coil-record-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  app::desktop::DesktopOptions options;
  options.dataDirectory = scratch / "data";
  options.inputFile = std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures/RecordedSession.json";
  options.recordFile = scratch / "session.json";
  app::sim::SimSummary played;
  {
    DesktopGame game(options);
    const int code = game.Run();
    if (code == DesktopGame::kExitNoWindow) GTEST_SKIP() << "no GL context can be created on this machine: " << game.Error();
    ASSERT_EQ(code, DesktopGame::kExitOk) << game.Error();
    // The summary is copied out here because the runner is reached through the game, which is gone
    // at the end of this block.
    played = game.Runner()->Summary();
  }
  std::string problem;
  const auto recording = app::sim::Recording::Load(options.recordFile, problem);
  ASSERT_TRUE(recording) << problem;
  EXPECT_EQ(recording->steps.size(), 120u);
  EXPECT_EQ(recording->levelIndex, 0);

  app::sim::SimOptions replay;
  // The replay gets its own data folder, so nothing the played session saved can change how it
  // starts.
  replay.dataDirectory = scratch / "replay-data";
  replay.replayFile = options.recordFile;
  const app::sim::SimSummary replayed = app::sim::SimRunner(replay).Run();
  // The recording and both summaries are in memory by now, so the folder can go before the checks.
  std::filesystem::remove_all(scratch);
  EXPECT_TRUE(replayed.Clean()) << ::testing::PrintToString(replayed.errors);
  EXPECT_EQ(replayed.framesRun, 120);
  // Level events and snakes are compared ahead of the hash, because a differing hash alone would
  // not show what diverged.
  EXPECT_EQ(replayed.ToJson()["levelsStarted"], played.ToJson()["levelsStarted"]);
  EXPECT_EQ(replayed.ToJson()["levelsCompleted"], played.ToJson()["levelsCompleted"]);
  EXPECT_EQ(replayed.ToJson()["snakes"], played.ToJson()["snakes"]);
  EXPECT_EQ(replayed.stateHash, played.stateHash);
}

}  // namespace
