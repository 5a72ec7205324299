/*
 * Checks texture images at two levels. The first tests call TextureImage::FromPattern directly
 * with JSON descriptions and look at pixels, or at the path and problem it reports for a bad
 * field. The fixture tests go through a ResourceStore instead, where TextureLoader must be
 * registered before a TextureImage is loaded, and check that errors name the file as well as the
 * field. The last test loads the bundled skin from the real content folder.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "engine/core/LogCapture.h"
#include "render/TextureImage.h"
#include "render/TextureLoader.h"

namespace {

using engine::render::Color;
using render::TextureImage;

TEST(TextureImageTest, StripesRunAcrossTheChosenAxis) {
  TextureImage image;
  std::string path, problem;
  // Each call draws into the same image, so the pixel checks below it hold for the axis passed
  // last.
  const auto along = [&](const char* axis) {
    const auto description = nlohmann::json{{"pattern", "stripes"}, {"width", 4}, {"height", 4}, {"count", 2},
                                            {"axis", axis}, {"colors", {{1, 0, 0}, {0, 0, 1}}}};
    EXPECT_TRUE(TextureImage::FromPattern(description, image, path, problem)) << problem;
  };
  along("v");
  // Row 0 is the top of the image, where v is 1: the second band.
  EXPECT_EQ(image.PixelAt(0, 3), (Color{1, 0, 0, 1}));
  // Two bands over four rows give two rows each. Row 3 lies at the low end of v and takes the
  // first colour, red, while row 0 takes blue. The colours are given without alpha, and the pixels
  // come back with alpha 1.
  EXPECT_EQ(image.PixelAt(3, 3), (Color{1, 0, 0, 1}));
  EXPECT_EQ(image.PixelAt(0, 0), (Color{0, 0, 1, 1}));
  along("u");
  // Along u the first band is at the left: column 0 is red and column 3 is blue.
  EXPECT_EQ(image.PixelAt(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(image.PixelAt(3, 0), (Color{0, 0, 1, 1}));
}

TEST(TextureImageTest, CheckerAndScalesUseBothColours) {
  for (const char* pattern : {"checker", "scales"}) {
    TextureImage image;
    std::string path, problem;
    const auto description = nlohmann::json{{"pattern", pattern}, {"width", 32}, {"height", 32}, {"count", 4},
                                            {"colors", {{1, 1, 1}, {0, 0, 0}}}};
    ASSERT_TRUE(TextureImage::FromPattern(description, image, path, problem)) << pattern << ": " << problem;
    // Counts pixels with more than half red, which separates white from black. Of 1024 pixels, 103
    // to 920 must be white, so a pattern that fills nearly everything with one colour fails
    // without the exact shape being fixed.
    int white = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) white += image.PixelAt(x, y).r > 0.5f ? 1 : 0;
    EXPECT_GT(white, 32 * 32 / 10) << pattern;
    EXPECT_LT(white, 32 * 32 * 9 / 10) << pattern;
  }
}

TEST(TextureImageTest, BadDescriptionsNameTheField) {
  struct Case {
    nlohmann::json description;
    std::string jsonPath;
    std::string problemPart;
  };
  // Each description has one thing wrong, and the path is a JSON pointer to it. A missing pattern
  // is reported at /pattern as a found null, even though the width beside it is valid. Entries in
  // a list are counted from 0, so the two-number colour is /colors/0.
  const Case cases[] = {
      {{{"pattern", "zigzag"}}, "/pattern", "\"stripes\""},
      {{{"width", 8}}, "/pattern", "found null"},
      {{{"pattern", "solid"}, {"width", 0}}, "/width", "from 1 to 4096"},
      {{{"pattern", "solid"}, {"height", 1.5}}, "/height", "whole number"},
      {{{"pattern", "stripes"}, {"axis", "w"}}, "/axis", "\"u\" or \"v\""},
      {{{"pattern", "solid"}, {"colors", nlohmann::json::array()}}, "/colors", "list of colours"},
      {{{"pattern", "solid"}, {"colors", {{1, 0}}}}, "/colors/0", "[r, g, b]"},
  };
  for (const Case& c : cases) {
    TextureImage image;
    std::string path, problem;
    EXPECT_FALSE(TextureImage::FromPattern(c.description, image, path, problem)) << c.description.dump();
    EXPECT_EQ(path, c.jsonPath) << c.description.dump();
    EXPECT_NE(problem.find(c.problemPart), std::string::npos) << problem;
  }
}

class TextureAssetTest : public ::testing::Test {
 protected:
  TextureAssetTest()
      : store(engine::assets::ResourceStore::Create(std::make_shared<engine::assets::TypeRegistry>(),
                                                    std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures")) {
    render::TextureLoader::Register(*store);
  }
  // Expects the load to fail, then joins the messages one per line so that a test can search them
  // all at once. An empty result means that the load failed without saying why.
  std::string ErrorsOf(const char* path) {
    std::vector<engine::assets::AssetError> errors;
    EXPECT_EQ(store->TryLoad<TextureImage>(path, errors), nullptr) << path;
    std::string all;
    for (const auto& e : errors) all += e.Message() + "\n";
    return all;
  }
  std::shared_ptr<engine::assets::ResourceStore> store;
};

TEST_F(TextureAssetTest, PatternAssetsLoadByResourcePath) {
  const auto texture = store->Load<TextureImage>("Textures/Stripes");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 2);
  EXPECT_EQ(texture->PixelAt(1, 0), (Color{1, 1, 1, 1}));
  EXPECT_EQ(texture->PixelAt(1, 3), (Color{0, 0, 0, 1}));
}

TEST_F(TextureAssetTest, ProblemsNameTheFile) {
  EXPECT_NE(ErrorsOf("Textures/BadColor").find("Textures/BadColor.json: /colors/1"), std::string::npos);
  // When the description is readable but its image is not, the message names the image file, not
  // the description that refers to it.
  EXPECT_NE(ErrorsOf("Textures/MissingImage").find("Textures/NotThere.png does not exist"), std::string::npos);
  EXPECT_NE(ErrorsOf("Textures/BrokenImage").find("Textures/Broken.png: the image cannot be read"), std::string::npos);
  EXPECT_FALSE(ErrorsOf("Textures/Absent").empty());
}

TEST_F(TextureAssetTest, TheBundledSnakeSkinShowsStripesAlongTheBody) {
  // The fixture's store reads the test fixtures, so the shipped content needs a store and a loader
  // registration of its own.
  auto bundled = engine::assets::ResourceStore::Create(std::make_shared<engine::assets::TypeRegistry>(), COIL_CONTENT_DIR);
  render::TextureLoader::Register(*bundled);
  const auto skin = bundled->Load<TextureImage>("Textures/SnakeSkin");
  ASSERT_NE(skin, nullptr);
  // Bands change along v (down the body), not around the tube (u).
  int changesAlongV = 0, changesAlongU = 0;
  // Counts neighbouring pixels that differ, starting at 1 so that y - 1 stays inside the image.
  // Two changes down column 0 mean at least three bands, while row 0 must be one colour
  // throughout.
  for (int y = 1; y < skin->height; ++y) changesAlongV += skin->PixelAt(0, y) == skin->PixelAt(0, y - 1) ? 0 : 1;
  for (int x = 1; x < skin->width; ++x) changesAlongU += skin->PixelAt(x, 0) == skin->PixelAt(x - 1, 0) ? 0 : 1;
  EXPECT_GE(changesAlongV, 2);
  EXPECT_EQ(changesAlongU, 0);
}

}  // namespace
