/*
 * Reads small JSON snippets into render types through their reflected fields and checks the values
 * and the errors that result. A fixture registers the render types for each test and offers one
 * read helper, which returns the errors it gathered; an empty list means that the snippet was
 * accepted. The tests cover materials, good and bad, then a mesh holder, a camera and a sky, and
 * end with the registered names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sky.h"

namespace {

using engine::assets::AssetError;
using engine::assets::FieldsOf;
using engine::assets::ReadContext;
using engine::assets::ReadFieldsFrom;
using engine::render::Color;
using engine::render::Material;
using Json = nlohmann::json;

class RenderFieldsTest : public ::testing::Test {
 protected:
  // The registry is declared further down but is already built here, because members are
  // constructed before the constructor's body runs.
  RenderFieldsTest() { engine::render::RegisterRenderTypes(registry); }

  // Reads into an object the caller owns, so fields that the JSON does not mention keep what they
  // had. The text must be well-formed JSON: the parser throws on anything else, which fails the
  // test instead of adding to the errors.
  template <class T>
  std::vector<AssetError> Read(const char* json, T& target, const char* typeName) {
    // The path given here is what the errors carry as their file, which the tests compare against;
    // the JSON itself comes from the string.
    ReadContext context(registry, nullptr, "Materials/Test.json");
    ReadFieldsFrom(FieldsOf<T>(), &target, Json::parse(json), context, typeName);
    return context.Errors();
  }

  engine::assets::TypeRegistry registry;
};

TEST_F(RenderFieldsTest, MaterialReadsColourTextureAndTiling) {
  Material material;
  ASSERT_TRUE(Read(R"({"color": [1, 0.5, 0], "texture": "Textures/SnakeSkin", "tiling": [2, 4]})", material,
                   "Material")
                  .empty());
  // Three channels are enough for a colour; the alpha that is left out becomes 1.
  EXPECT_EQ(material.color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(material.texture, "Textures/SnakeSkin");
  EXPECT_EQ(material.tiling, common::Vec2(2, 4));

  ASSERT_TRUE(Read(R"({"color": "#FF000080"})", material, "Material").empty());
  EXPECT_FLOAT_EQ(material.color.r, 1.0f);
  // The last two of the eight hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(material.color.a, 128.0f / 255.0f, 1e-6f);
}

TEST_F(RenderFieldsTest, BadMaterialValuesAreReportedAndIgnored) {
  struct Case {
    const char* json;
    const char* path;
    const char* problem;
  };
  // The path is as narrow as the problem: one channel out of range is named by its index,
  // /color/1, while a list of the wrong length is reported for the whole field. In the raw strings
  // a double backslash is a JSON escape, so the reader sees single ones.
  const Case cases[] = {
      {R"({"color": [1, 2, 0]})", "/color/1", "expected a channel from 0 to 1"},
      {R"({"color": [1, 0]})", "/color", "expected a colour"},
      {R"({"color": "#GG0000"})", "/color", "expected a colour \"#RRGGBB\""},
      {R"({"texture": "../../etc/passwd"})", "/texture", "leaves or skips a folder"},
      {R"({"texture": "/etc/passwd"})", "/texture", "is absolute"},
      {R"({"texture": "Textures\\..\\x"})", "/texture", "a character that is not allowed"},
      {R"({"texture": 3})", "/texture", "expected a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new material for each case, so the comparison with the default below cannot be upset by an
    // earlier one.
    Material material;
    const auto errors = Read(c.json, material, "Material");
    // Exactly one error is required, so one bad value must not be reported twice.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Materials/Test.json");
    EXPECT_EQ(errors[0].jsonPath, c.path);
    EXPECT_NE(errors[0].problem.find(c.problem), std::string::npos) << errors[0].problem;
    EXPECT_EQ(material, Material{}) << "a bad value keeps the default";
  }
}

TEST_F(RenderFieldsTest, HolderShowsTheNamedPrimitive) {
  engine::core::World world;
  // The holder is a reference to a component that lives in the world, so the world has to outlast
  // each use of it.
  auto& holder = world.CreateObject("Gate").AddComponent<engine::render::MeshHolder>();
  ASSERT_TRUE(Read(R"({"primitive": "Cylinder"})", holder, "MeshHolder").empty());
  ASSERT_NE(holder.GetMesh(), nullptr);
  EXPECT_EQ(holder.GetMesh()->Name(), "Cylinder");

  const auto errors = Read(R"({"primitive": "Cube"})", holder, "MeshHolder");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].problem.find("not a value of PrimitiveShape"), std::string::npos) << errors[0].problem;
}

TEST_F(RenderFieldsTest, CameraAndSkyFieldsAndRegisteredNames) {
  // The camera and the sky stand alone here, without a scene object or world: reading their fields
  // needs neither.
  engine::render::Camera camera;
  ASSERT_TRUE(Read(R"({"fieldOfView": 45, "isMain": false, "backgroundColor": [0, 0, 0]})", camera, "Camera").empty());
  EXPECT_FLOAT_EQ(camera.FieldOfView(), 45.0f);
  EXPECT_FALSE(camera.IsMain());
  EXPECT_EQ(camera.BackgroundColor(), Color::Black());
  engine::render::Sky sky;
  ASSERT_TRUE(Read(R"({"color": [0.1, 0.2, 0.3]})", sky, "Sky").empty());
  EXPECT_EQ(sky.SkyColor(), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
  for (const char* name : {"MeshHolder", "MeshDrawer", "Camera", "Sky"}) EXPECT_NE(registry.FindComponent(name), nullptr) << name;
  // A material is looked up as a record, since it is not a component that objects carry like the
  // four above.
  EXPECT_NE(registry.FindRecord("Material"), nullptr);
}

}  // namespace
