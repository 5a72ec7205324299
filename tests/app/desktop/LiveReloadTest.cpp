/*
 * Edits level files on disk while a real game runs on them, and checks that good edits restart the
 * level, broken ones are reported without stopping play, and saved progress stays as it was. The
 * game works on a private copy of the content and is stepped by the test itself, frame by frame,
 * until an edit has shown its effect or a time limit runs out. A separate test checks the content
 * problem finder by itself on a whole and a damaged copy.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/desktop/ContentProblems.h"
#include "app/desktop/DesktopGame.h"
#include "app/sim/SimRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"

namespace app::desktop {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so texts read before and after can be compared exactly.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

// Searches depth first and tests the object itself before its children, so the first match in tree
// order wins; null means the name is nowhere below.
const engine::core::SceneObject* FindObject(const engine::core::SceneObject& under, std::string_view name) {
  if (under.Name() == name) return &under;
  for (const engine::core::SceneObject* child : under.Children())
    if (const auto* found = FindObject(*child, name)) return found;
  return nullptr;
}

const engine::core::SceneObject* FindObject(const engine::core::World& world, std::string_view name) {
  for (const engine::core::SceneObject* root : world.RootObjects())
    if (const auto* found = FindObject(*root, name)) return found;
  return nullptr;
}

// The desktop game running offscreen on a copy of the bundled content with a scripted
// timeline, while the test edits the copy's first level on disk.
class LiveReloadTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    base = fs::temp_directory_path() / ("coil-live-reload-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    fs::copy(app::sim::SimRunner::BundledContentDirectory(), base / "content", fs::copy_options::recursive);
    level = base / "content" / "Levels" / "Level1.json";
    original = Read(level);
    // The edits below replace this exact text, so a level whose food is written differently must
    // fail here and not as a puzzling reload error later.
    ASSERT_NE(original.find(kFood), std::string::npos) << "the first level no longer has its first food there";

    DesktopOptions options;
    options.contentDirectory = base / "content";
    options.dataDirectory = base / "data";
    options.startLevelIndex = 0;
    options.offscreen = true;
    // With a fixed step the simulated time depends on the number of frames alone, not on the
    // sleeps between them.
    options.fixedStep = 1.0f / 60.0f;
    options.inputFile = fs::path(COIL_TEST_SOURCE_DIR) / "fixtures/HoldOneSecond.json";
    game = std::make_unique<DesktopGame>(options);
    // The code is only stored, so the test can tell a machine without GL, which skips, from a real
    // failure.
    started = game->Start();
  }
  void TearDown() override {
    // The game goes first because it runs on the folders removed next.
    game.reset();
    fs::remove_all(base);
  }

  // Frames go on, as they would in the window, until the game has taken the edit in.
  bool RunUntil(const std::function<bool()>& done) {
    // The limit is real time because the edit is noticed through the file system, which a fixed
    // step does not speed up. The short sleep lets that time pass without spinning through frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      game->Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  float FoodX() const {
    const auto* food = game->World() != nullptr ? FindObject(*game->World(), "Food1") : nullptr;
    // A missing world or food gives a value far from the positions used here, so the comparison
    // fails instead of crashing on null.
    return food != nullptr ? food->GetTransform().Position().x : -999.0f;
  }

  static constexpr const char* kFood = R"("name": "Food1", "position": [0, 0, 8])";
  fs::path base, level;
  std::string original;
  std::unique_ptr<DesktopGame> game;
  int started = -1;
};

TEST_F(LiveReloadTest, EditsRestartTheLevelBrokenFilesAreShownAndTheProgressIsUntouched) {
  if (started == DesktopGame::kExitNoWindow) GTEST_SKIP() << "no GL context on this machine: " << game->Error();
  ASSERT_EQ(started, DesktopGame::kExitOk) << game->Error();
  for (int i = 0; i < 30; ++i) game->Frame();
  ASSERT_FLOAT_EQ(FoodX(), 0.0f);
  const fs::path settings = base / "data" / engine::settings::SettingsStore::kFileName;
  // Text and write time are taken before the first edit, as the baseline for the checks at the
  // end.
  const std::string progress = Read(settings);
  const auto progressTime = fs::last_write_time(settings);
  ASSERT_FALSE(progress.empty());

  // A food moved: the level restarts with it in its new place.
  std::string moved = original;
  moved.replace(moved.find(kFood), std::string(kFood).size(), R"("name": "Food1", "position": [2, 0, 8])");
  Write(level, moved);
  ASSERT_TRUE(RunUntil([&] { return game->ContentReloads() == 1; })) << "the edit was never reloaded";
  EXPECT_FLOAT_EQ(FoodX(), 2.0f);
  EXPECT_TRUE(game->ContentProblems().empty());

  // A syntax error: the level plays on as it was and the problem is shown, naming the file.
  Write(level, moved.substr(0, moved.size() / 2));
  ASSERT_TRUE(RunUntil([&] { return !game->ContentProblems().empty(); })) << "the broken file went unnoticed";
  // The count still stands at 1: a file that cannot be parsed is reported but not counted as a
  // reload.
  EXPECT_EQ(game->ContentReloads(), 1);
  EXPECT_NE(game->ContentProblems().front().find("Levels/Level1.json"), std::string::npos)
      << game->ContentProblems().front();
  ASSERT_NE(game->World(), nullptr);
  EXPECT_FLOAT_EQ(FoodX(), 2.0f);
  game->Frame();
  const render::TextureImage frame = game->CaptureFrame();
  ASSERT_GT(frame.width, 0);
  // The banner across the top is red, whatever the sky behind it.
  const std::size_t pixel = (3 * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(frame.width) / 2) * 4;
  // The index points to the middle of row 3 at four bytes per pixel; for a width of 540 it is (3 *
  // 540 + 270) * 4 = 7560. Red is at that byte and green right after it.
  EXPECT_GT(frame.pixels[pixel], 120);
  EXPECT_LT(frame.pixels[pixel + 1], 60);

  // Fixed: the problem goes and the level restarts with the fix.
  moved.replace(moved.find(R"([2, 0, 8])"), 9, R"([-2, 0, 8])");
  // The 9 characters swapped out are the length of "[2, 0, 8]". The text in memory was never cut,
  // only the half written to disk, so this restores a whole file.
  Write(level, moved);
  ASSERT_TRUE(RunUntil([&] { return game->ContentReloads() == 2; })) << "the fix was never reloaded";
  EXPECT_TRUE(game->ContentProblems().empty());
  EXPECT_FLOAT_EQ(FoodX(), -2.0f);

  // Nothing of it reached the settings file.
  EXPECT_EQ(Read(settings), progress);
  // The write time is compared too, since saving the same text again would pass the check above.
  EXPECT_EQ(fs::last_write_time(settings), progressTime);
}

TEST(ContentProblemsTest, TheBundledContentLoadsAndABrokenCopyIsNamed) {
  EXPECT_EQ(ContentProblems::Find(app::sim::SimRunner::BundledContentDirectory()), std::vector<std::string>{});
  const fs::path copy = fs::temp_directory_path() / ("coil-content-problems-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::copy(app::sim::SimRunner::BundledContentDirectory(), copy, fs::copy_options::recursive);
  // The text stops after the name's colon, so it cannot be parsed as JSON.
  Write(copy / "Templates" / "Level" / "Food.json", "{ \"name\": ");
  const std::vector<std::string> problems = ContentProblems::Find(copy);
  // The copy is removed before the checks, so a failing one leaves nothing behind.
  fs::remove_all(copy);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("Templates/Level/Food.json"), std::string::npos) << problems.front();
}

}  // namespace
}  // namespace app::desktop
