/*
 * Draws small hand-built worlds into an offscreen target and checks the pixels read back together
 * with the renderer's counters. A test places objects before the camera, then usually calls Frame,
 * which steps the world, draws it and returns the picture. Colours are compared with bounds or a
 * tolerance, since lighting and rounding shift them, while draw calls, triangles and lines are
 * compared exactly. The world, target and renderer are made afresh for each test, so a changed
 * light, view pose or collider switch does not leak into the next one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GlTestContext.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"
#include "render/FrameCapture.h"
#include "render/GpuMesh.h"
#include "render/OffscreenTarget.h"
#include "render/SceneRenderer.h"
#include "render/TextureLoader.h"

namespace desktop_test {
namespace {

using engine::render::Color;
using engine::render::Material;

// The sampled pixel positions depend on this size. With it, a point at x and z lands about 78 * x
// / z pixels to the right of the centre column.
constexpr int kWidth = 160;
constexpr int kHeight = 90;
const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

// A camera at the origin looking down +z, and whatever the test places in front of it.
class SceneRendererTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here;
    // otherwise the target and renderer would be created for a test that is already skipped.
    if (IsSkipped()) return;
    auto& camera = world.CreateObject("Camera").AddComponent<engine::render::Camera>();
    // The cast avoids integer division: 160 / 90 would give 1 instead of about 1.78 and distort
    // the picture.
    camera.SetAspect(static_cast<float>(kWidth) / kHeight);
    camera.SetBackgroundColor(kSky);
    target = std::make_unique<render::OffscreenTarget>(kWidth, kHeight);
    // This renderer has no resource store, so a test that needs textures replaces it with one that
    // has.
    renderer = std::make_unique<render::SceneRenderer>(nullptr);
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them again.
    ASSERT_TRUE(target->Complete());
    ASSERT_TRUE(renderer->Ready()) << renderer->Error();
  }

  // Returns the object so that a test can switch it off, turn it or give it another material. An
  // alpha below 1 in the colour makes the box see-through.
  engine::core::SceneObject& AddBox(const common::Vec3& position, const Color& color, float size = 2.0f) {
    auto& box = world.CreateObject("Box");
    box.GetTransform().SetPosition(position);
    box.GetTransform().SetLocalScale({size, size, size});
    box.AddComponent<engine::render::MeshHolder>(engine::render::Primitives::Shared(engine::render::PrimitiveShape::Box));
    box.AddComponent<engine::render::MeshDrawer>(std::make_shared<const Material>(Material{color, "", {1, 1}}));
    return box;
  }

  // Read takes its pixels from the framebuffer bound at that moment, so it has to stay between
  // Draw and Unbind. Tests that draw another world or into another target repeat these steps
  // themselves.
  render::TextureImage Frame() {
    world.Step();  // the visibility pass decides what is drawn
    target->Bind();
    renderer->Draw(world, kWidth, kHeight);
    render::TextureImage image = render::FrameCapture::Read(kWidth, kHeight);
    render::OffscreenTarget::Unbind();
    return image;
  }

  engine::core::World world;
  std::unique_ptr<render::OffscreenTarget> target;
  std::unique_ptr<render::SceneRenderer> renderer;
};

// Compares each channel on its own and ignores alpha. The default tolerance of 0.02 is about five
// steps of an 8-bit channel.
bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(SceneRendererTest, DrawsLitMaterialsOverTheCameraBackground) {
  AddBox({0, 0, 6}, {1, 0, 0, 1});
  const auto image = Frame();

  EXPECT_TRUE(Near(image.PixelAt(2, 2), kSky)) << "the corner shows the clear colour of the camera";
  const Color centre = image.PixelAt(kWidth / 2, kHeight / 2);
  // Only a lower bound is set on red because the light dims the face; green and blue must stay
  // near zero, which also shows that no sky is mixed in.
  EXPECT_GT(centre.r, 0.3f);
  EXPECT_LT(centre.g, 0.05f);
  EXPECT_LT(centre.b, 0.05f);
  EXPECT_LE(centre.r, 1.0f);
  // The face toward the camera gets ambient light at least, never more than the full colour.
  EXPECT_GE(centre.r, renderer->Lighting().ambient - 0.02f);
  EXPECT_EQ(renderer->LastStats().drawCalls, 1);
  // Six faces of two triangles each: faces turned away from the camera are counted too.
  EXPECT_EQ(renderer->LastStats().triangles, 12);
}

TEST_F(SceneRendererTest, FarSurfacesFadeIntoTheSky) {
  // The boxes at depths 8 and 80 lie on either side of this range, so one gets no fog and the
  // other gets all of it.
  renderer->Lighting().fogStart = 10.0f;
  renderer->Lighting().fogEnd = 60.0f;
  AddBox({-3, 0, 8}, {1, 0, 0, 1});
  AddBox({40, 0, 80}, {1, 0, 0, 1}, 20.0f);
  const auto image = Frame();
  // Both boxes are red; the far one is drawn past the end of the fog, in the sky's colour.
  const Color nearBox = image.PixelAt(kWidth / 2 - 29, kHeight / 2);
  EXPECT_GT(nearBox.r, 0.3f);
  EXPECT_LT(nearBox.b, 0.05f);
  // Both columns follow from x / z: -3 / 8 * 78 is about -29 for the near box, and 40 / 80 * 78 is
  // 39 for the far one. Moving a box means moving its sample as well.
  const Color farBox = image.PixelAt(kWidth / 2 + 39, kHeight / 2);
  EXPECT_TRUE(Near(farBox, kSky, 0.03f)) << farBox.r << " " << farBox.g << " " << farBox.b;
  EXPECT_EQ(renderer->LastStats().drawCalls, 2);
}

// If the pane were drawn first and wrote depth, the red box behind it would be rejected and the
// sky would show through. The sky has more blue (0.8) than red (0.2), so red exceeding blue rules
// that out.
TEST_F(SceneRendererTest, SeeThroughSurfacesNeverHideWhatIsBehindThem) {
  // The half-transparent pane is made first, so it would be drawn first in creation order.
  AddBox({0, 0, 4}, {1, 1, 1, 0.5f}, 1.5f);
  AddBox({0, 0, 8}, {1, 0, 0, 1}, 2.0f);
  const Color seen = Frame().PixelAt(kWidth / 2, kHeight / 2);
  EXPECT_GT(seen.r, seen.b + 0.1f) << "the red box shows through the pane (not the sky)";
  // The red box has no blue of its own, so blue here can only come from the white pane.
  EXPECT_GT(seen.b, 0.1f) << "and the pane tints it";
  EXPECT_EQ(renderer->LastStats().drawCalls, 2);
}

TEST_F(SceneRendererTest, OnlySwitchedOnVisibleDrawersAreDrawn) {
  // This box stands in full view, so only its switched-off state can keep it out of the picture.
  AddBox({0, 0, 6}, {1, 0, 0, 1}).SetActive(false);
  AddBox({0, 0, -6}, {0, 1, 0, 1});  // behind the camera
  const auto image = Frame();
  EXPECT_TRUE(Near(image.PixelAt(kWidth / 2, kHeight / 2), kSky));
  EXPECT_EQ(renderer->LastStats().drawCalls, 0);
}

TEST_F(SceneRendererTest, AWorldWithoutCameraClearsAndDrawsNothing) {
  // Frame would draw the fixture's world, which has a camera, so the empty world is drawn by hand.
  engine::core::World empty;
  target->Bind();
  renderer->Draw(empty, kWidth, kHeight);
  const auto image = render::FrameCapture::Read(kWidth, kHeight);
  render::OffscreenTarget::Unbind();
  EXPECT_EQ(renderer->LastStats().drawCalls, 0);
  // Without a camera there is no background colour to expect, so the picture is only required to
  // be the same at its centre and corner.
  EXPECT_TRUE(Near(image.PixelAt(kWidth / 2, kHeight / 2), image.PixelAt(0, 0)));
}

TEST_F(SceneRendererTest, ColliderOutlinesAreDrawnOnRequest) {
  // The object has a collider but no mesh, so whatever appears in the picture comes from the
  // outline.
  auto& box = world.CreateObject("Wall");
  box.GetTransform().SetPosition({0, 0, 6});
  box.AddComponent<engine::physics::BoxCollider>();
  // Set explicitly, so that the result does not depend on the renderer's default.
  renderer->SetShowColliders(false);
  Frame();
  EXPECT_EQ(renderer->LastStats().lines, 0);

  renderer->SetShowColliders(true);
  const auto image = Frame();
  EXPECT_EQ(renderer->LastStats().lines, 12) << "a box outline has twelve edges";
  int outlinePixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (!Near(image.PixelAt(x, y), kSky, 0.1f)) ++outlinePixels;
  EXPECT_GT(outlinePixels, 20);
}

TEST_F(SceneRendererTest, TexturesRepeatAndAMissingOneIsReportedOnceAndDrawnWhite) {
  auto store = engine::assets::ResourceStore::Create(std::make_shared<engine::assets::TypeRegistry>(),
                                                     std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures");
  // The loader is registered before any frame is drawn, because the renderer asks this store for
  // the textures named by the materials.
  render::TextureLoader::Register(*store);
  renderer = std::make_unique<render::SceneRenderer>(store);
  renderer->Lighting().ambient = 1.0f;  // colours as they are, to read the texture back

  // Black and white bands along v, repeated four times across the box's faces.
  auto& striped = AddBox({-1.5f, 0, 6}, {1, 1, 1, 1});
  striped.GetComponent<engine::render::MeshDrawer>()->SetMaterial(
      std::make_shared<const Material>(Material{{1, 1, 1, 1}, "Textures/Stripes", {1, 4}}));
  auto& missing = AddBox({1.5f, 0, 6}, {0, 0, 1, 1});
  missing.GetComponent<engine::render::MeshDrawer>()->SetMaterial(
      std::make_shared<const Material>(Material{{0, 0, 1, 1}, "Textures/Absent", {1, 1}}));

  // Capturing starts before the first frame, where the missing texture is first met; the three
  // frames then show whether the report is repeated.
  engine::core::LogCapture log;
  render::TextureImage image;
  for (int frame = 0; frame < 3; ++frame) image = Frame();
  ASSERT_EQ(log.Errors().size(), 1u) << "one report, not one per frame";
  EXPECT_NE(log.Errors().front().find("Textures/Absent"), std::string::npos) << log.Errors().front();

  const Color plain = image.PixelAt(kWidth / 2 + 22, kHeight / 2);
  EXPECT_TRUE(Near(plain, {0, 0, 1, 1}, 0.05f)) << "drawn in its colour, as if white were its texture";
  int dark = 0, light = 0, changes = 0;
  bool wasDark = false;
  // Walks 50 rows down a column of the striped box, counting dark and light pixels and the
  // switches between them.
  for (int y = kHeight / 2 - 25; y < kHeight / 2 + 25; ++y) {
    const bool isDark = image.PixelAt(kWidth / 2 - 22, y).r < 0.3f;
    (isDark ? dark : light) += 1;
    // The first row has no row before it, only the initial value of wasDark, so it must not count
    // as a change.
    if (y > kHeight / 2 - 25 && isDark != wasDark) ++changes;
    wasDark = isDark;
  }
  EXPECT_GT(dark, 5);
  EXPECT_GT(light, 5);
  EXPECT_GE(changes, 4) << "the bands repeat up the face";
}

// The body mesh is refilled every frame: the GL copy must follow it without reallocating
// storage while the size stays the same, and grow when it does not.
TEST_F(SceneRendererTest, StreamedMeshesReuseTheirBuffers) {
  // The test rewrites this mesh, so it takes one from Make instead of the Shared one that AddBox
  // gives its boxes.
  auto mesh = engine::render::Primitives::Make(engine::render::PrimitiveShape::Box);
  auto& object = world.CreateObject("Body");
  object.GetTransform().SetPosition({0, 0, 6});
  object.AddComponent<engine::render::MeshHolder>(mesh);
  object.AddComponent<engine::render::MeshDrawer>(std::make_shared<const Material>(Material{{0, 1, 0, 1}, "", {1, 1}}));

  Frame();
  // The reference is kept across all later frames, so its counters cover the whole life of this GL
  // copy.
  render::GpuMesh& gpu = renderer->Meshes().Get(mesh);
  const int allocationsAfterFirstUpload = gpu.StorageAllocations();
  EXPECT_GT(allocationsAfterFirstUpload, 0);

  std::vector<common::Vec3> positions(mesh->Positions().begin(), mesh->Positions().end());
  for (int frame = 0; frame < 5; ++frame) {
    for (auto& p : positions) p.x += 0.01f;
    // The vertex count stays the same, so the new data fits the storage that is already there.
    mesh->SetVertexBufferData(positions, 0, 0, static_cast<int>(positions.size()));
    // The vertices have moved, so the bounds are brought up to date before the next frame decides
    // what is visible.
    mesh->RecalculateBounds();
    Frame();
  }
  EXPECT_EQ(gpu.StorageAllocations(), allocationsAfterFirstUpload) << "same sizes: data written into old storage";
  using engine::render::MeshStream;
  // One upload with the first frame and one for each of the five moves.
  EXPECT_EQ(gpu.Uploads(MeshStream::Positions), 6) << "the moved positions went every frame";
  EXPECT_EQ(gpu.Uploads(MeshStream::Normals), 1) << "the rest only with the first copy";
  EXPECT_EQ(gpu.Uploads(MeshStream::UVs), mesh->UVs(0).empty() ? 0 : 1);
  EXPECT_EQ(gpu.Uploads(MeshStream::Indices), 1);

  // Has more vertices and indices than the box, so the existing storage cannot hold it.
  const auto sphere = engine::render::Primitives::Sphere(32, 24);
  mesh->SetVertices(sphere->Positions());
  mesh->SetNormals(sphere->Normals());
  mesh->SetTriangles(sphere->Triangles());
  mesh->RecalculateBounds();
  const auto image = Frame();
  EXPECT_GT(gpu.StorageAllocations(), allocationsAfterFirstUpload);
  EXPECT_EQ(gpu.IndexCount(), static_cast<int>(sphere->Triangles().size()));
  EXPECT_GT(image.PixelAt(kWidth / 2, kHeight / 2).g, 0.3f) << "the grown mesh is drawn";
}

TEST_F(SceneRendererTest, AViewPoseDrawsFromThereAndSeesWhatTheCameraCannot) {
  AddBox({0, 0, -6}, {0, 0, 1, 1});  // behind the camera
  EXPECT_TRUE(Near(Frame().PixelAt(kWidth / 2, kHeight / 2), kSky));
  // Half a turn about the y axis makes the view look down -z from the same place, while the camera
  // object itself is not touched.
  renderer->SetViewPose(render::SceneRenderer::ViewPose{{0, 0, 0}, common::Quat::AngleAxis(180.0f, {0, 1, 0})});
  EXPECT_GT(Frame().PixelAt(kWidth / 2, kHeight / 2).b, 0.3f) << "turned round, the view shows the box";
  // An empty pose hands the view back to the world's camera.
  renderer->SetViewPose(std::nullopt);
  EXPECT_TRUE(Near(Frame().PixelAt(kWidth / 2, kHeight / 2), kSky));
}

TEST_F(SceneRendererTest, AMultisampledTargetSmoothsEdgesAndReadsBackResolved) {
  auto& box = AddBox({0, 0, 6}, {1, 0, 0, 1});
  box.GetTransform().SetRotation(common::Quat::AngleAxis(30.0f, {0, 0, 1}));  // slanted edges
  // Counts pixels that mix box and sky. Pure sky fails the blue limit (0.8 is not below 0.72) and
  // the box itself has too little blue, so what remains is mainly blended edges.
  const auto countBetween = [](const render::TextureImage& image) {
    int between = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const Color c = image.PixelAt(x, y);
        if (c.r > 0.15f && c.r < 0.9f * image.PixelAt(kWidth / 2, kHeight / 2).r && c.b > 0.1f && c.b < 0.9f * kSky.b) ++between;
      }
    return between;
  };
  const int plain = countBetween(Frame());
  render::OffscreenTarget multisampled(kWidth, kHeight, 4);
  ASSERT_TRUE(multisampled.Complete());
  // Frame draws into the fixture's single-sampled target, so its steps are repeated here for the
  // multisampled one.
  world.Step();
  multisampled.Bind();
  renderer->Draw(world, kWidth, kHeight);
  // OpenGL cannot read pixels straight from a multisampled framebuffer, so the samples have to be
  // resolved before Read.
  multisampled.BindForReading();
  const render::TextureImage image = render::FrameCapture::Read(kWidth, kHeight);
  render::OffscreenTarget::Unbind();
  EXPECT_GT(image.PixelAt(kWidth / 2, kHeight / 2).r, 0.3f) << "the resolved image holds the scene";
  // Comes after the check of the centre pixel, so that a driver without multisampling still has
  // its fallback picture checked.
  if (multisampled.Samples() == 0) GTEST_SKIP() << "this driver offers no multisampling; the plain target was used";
  EXPECT_EQ(multisampled.Samples(), 4);
  EXPECT_GT(countBetween(image), plain + 20) << "edge pixels blend the box into the sky";
}

}  // namespace
}  // namespace desktop_test
