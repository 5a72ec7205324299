// The levels' looks: the base levels change theme every five levels, and a level of each theme
// shows that theme's sky, as `coil --screenshot` draws it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopGame.h"
#include "render/TextureImage.h"

namespace {

namespace fs = std::filesystem;
using app::desktop::DesktopGame;
using engine::render::Color;

// The order matters: it is the order in which the base levels go through the themes. The names are
// also folder names under Templates/Themes.
const std::array<std::string, 4> kThemes = {"Lagoon", "Sunset", "Glacier", "Night"};

const fs::path kContent = COIL_CONTENT_DIR;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The two flags make parse throw on bad JSON and skip comments. A file that cannot be opened reads
// as empty text, which also throws.
nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(ReadText(file), nullptr, true, true); }

std::vector<std::string> BaseLevels() {
  return ReadJson(kContent / "Configs/GameConfig.json").at("BaseLevels").get<std::vector<std::string>>();
}

// The theme whose sea a level's file places; none when it places no theme's sea.
std::optional<std::string> ThemeOf(const std::string& level) {
  // Searches the raw text for the quoted template path, so the place in the level's tree does not
  // matter. A level file that cannot be read gives no theme.
  const std::string text = ReadText(kContent / (level + ".json"));
  std::optional<std::string> found;
  for (const std::string& theme : kThemes)
    if (text.find("\"Templates/Themes/" + theme + "/Water\"") != std::string::npos) {
      // This text equals no theme name, so a level that places two seas fails the comparison in
      // the test.
      if (found) return "more than one";
      found = theme;
    }
  return found;
}

TEST(ThemeScreenshotTest, TheBaseLevelsChangeThemeEveryFiveLevels) {
  const std::vector<std::string> levels = BaseLevels();
  ASSERT_GE(levels.size(), kThemes.size() * 5);
  // Level index 7 gives 7 / 5 = 1, Sunset. Index 20 gives 4 % 4 = 0, so the themes start over with
  // Lagoon.
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_EQ(ThemeOf(levels[i]).value_or("none"), kThemes[(i / 5) % kThemes.size()]) << levels[i];
}

TEST(ThemeScreenshotTest, ALevelOfEachThemeShowsItsSky) {
  const std::vector<std::string> levels = BaseLevels();
  for (std::size_t t = 0; t < kThemes.size(); ++t) {
    // The first level of each theme's block of five: 0, 5, 10 and 15.
    const std::size_t index = t * 5;
    ASSERT_LT(index, levels.size());
    const auto sky = ReadJson(kContent / ("Templates/Themes/" + kThemes[t] + "/Water.json"))
                         .at("components")
                         .at(0)
                         .at("fields")
                         .at("color")
                         .get<std::vector<float>>();
    ASSERT_EQ(sky.size(), 3u);

    // SDL reads this variable when its video part starts, so it has to be set before the game
    // runs.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::desktop::DesktopOptions options;
    // The process id keeps test processes running side by side from writing the same file.
    options.screenshotFile = fs::temp_directory_path() / ("coil-theme-" + std::to_string(::getpid()) + ".png");
    options.frames = 3;
    options.startLevelIndex = static_cast<std::int32_t>(index);
    DesktopGame game(options);
    const int exitCode = game.Run();
    // Removed before the exit code is looked at, because the skip and the assertion below both
    // leave the test.
    fs::remove(options.screenshotFile);
    if (exitCode == DesktopGame::kExitNoWindow) GTEST_SKIP() << "no GL context here: " << game.Error();
    ASSERT_EQ(exitCode, DesktopGame::kExitOk) << game.Error();

    // The top corners are open sky, above the horizon and beside the bar at the top.
    const render::TextureImage& image = game.Screenshot();
    // Both columns are four pixels in from their edge: in an image 100 wide, x is 4 and 95.
    for (const int x : {4, image.width - 5}) {
      const Color c = image.PixelAt(x, 4);
      // The margin of 0.02 is about 5 steps of an 8-bit channel.
      EXPECT_NEAR(c.r, sky[0], 0.02f) << kThemes[t] << " (" << levels[index] << ") at x " << x;
      EXPECT_NEAR(c.g, sky[1], 0.02f) << kThemes[t] << " (" << levels[index] << ") at x " << x;
      EXPECT_NEAR(c.b, sky[2], 0.02f) << kThemes[t] << " (" << levels[index] << ") at x " << x;
    }
  }
}

}  // namespace
