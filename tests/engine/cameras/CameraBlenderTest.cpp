/*
 * Steps a small world frame by frame and watches how the blender moves the real camera between two
 * virtual ones. The tests switch the virtual cameras on and off or change their priority, then
 * call Frames; the blender reacts during world.Step, so nothing changes on screen until a frame
 * has run. With A at x = 0 and B at x = 10, the real camera's x shows how far a blend has come,
 * and the field of view, 60 against 40, shows whether the lens goes along.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/CameraTypes.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

using common::Vec3;
using engine::cameras::CameraBlender;
using engine::cameras::VirtualCamera;
using engine::core::SceneObject;
using engine::core::World;

// A real camera with a blender and two fixed virtual cameras 10 apart on x; frames of 1/60 s.
class CameraBlenderTest : public ::testing::Test {
 protected:
  // The initializers run in the order the members are declared, so world has to stay first: the
  // other members refer to objects it creates, and MakeCamera uses it. A is made before B, which
  // makes B the later of the two and the live one while both are on with equal priority.
  CameraBlenderTest()
      : real(world.CreateObject("Main Camera")),
        blender(real.AddComponent<CameraBlender>()),
        lens(real.AddComponent<engine::render::Camera>()),
        a(MakeCamera("A", {0, 5, -10}, 60.0f)),
        b(MakeCamera("B", {10, 5, -10}, 40.0f)) {}

  // The camera gets no target to follow, so its pose is the position set here.
  VirtualCamera& MakeCamera(const std::string& name, const Vec3& position, float fov) {
    SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.SetFieldOfView(fov);
    return camera;
  }

  // Switches as a camera tool does: duration first, then the new camera on, the old off.
  void SwitchTo(VirtualCamera& to, VirtualCamera& from, float duration) {
    blender.SetDefaultBlendDuration(duration);
    to.Object().SetActive(true);
    from.Object().SetActive(false);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step();
  }

  // A tenth of this is the blended share of B: 0 is A's view, 5 is halfway and 10 is B's.
  float X() const { return real.GetTransform().Position().x; }

  World world;
  SceneObject& real;
  CameraBlender& blender;
  engine::render::Camera& lens;
  VirtualCamera& a;
  VirtualCamera& b;
};

TEST_F(CameraBlenderTest, BlendsOverTheDurationWrittenBeforeTheSwitch) {
  // With both on, B would be live; switching it off before the first frame makes A the starting
  // view.
  b.Object().SetActive(false);
  Frames(1);
  EXPECT_EQ(blender.LiveCamera(), &a);
  EXPECT_FLOAT_EQ(X(), 0.0f) << "the first live camera is shown at once";

  SwitchTo(b, a, 1.0f);
  Frames(1);
  EXPECT_EQ(blender.LiveCamera(), &b);
  EXPECT_TRUE(blender.IsBlending());
  EXPECT_GT(X(), 0.0f);
  EXPECT_LT(X(), 0.1f) << "an eased blend starts slowly";

  Frames(29);  // half of the 60 frames
  // The first frame after the switch already counts, so 1 + 29 = 30 of 60 frames are done. Halfway
  // the lens is at (60 + 40) / 2 = 50.
  EXPECT_NEAR(X(), 5.0f, 1e-3f);
  EXPECT_NEAR(lens.FieldOfView(), 50.0f, 1e-3f) << "the lens blends with the placement";

  Frames(29);
  // Frame 59 of 60 is still part of the blend and the next one ends it. From then on the view is
  // B's own, hence the tighter comparison with 10.
  EXPECT_TRUE(blender.IsBlending());
  EXPECT_LT(X(), 10.0f);
  Frames(1);
  EXPECT_FALSE(blender.IsBlending());
  EXPECT_FLOAT_EQ(X(), 10.0f);
  EXPECT_FLOAT_EQ(lens.FieldOfView(), 40.0f);
}

TEST_F(CameraBlenderTest, TheDurationIsReadAtTheSwitch) {
  b.Object().SetActive(false);
  Frames(1);
  SwitchTo(b, a, 0.5f);
  Frames(1);
  // The blend under way keeps the 0.5 s it started with: 1 + 29 frames are exactly that, while 10
  // s would leave it hardly begun.
  blender.SetDefaultBlendDuration(10.0f);  // too late for this blend
  Frames(29);
  EXPECT_FLOAT_EQ(blender.ActiveBlendDuration(), 0.5f);
  EXPECT_FALSE(blender.IsBlending());
  EXPECT_FLOAT_EQ(X(), 10.0f);

  SwitchTo(a, b, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 0.0f) << "no duration: a cut";
}

TEST_F(CameraBlenderTest, ABlendCurveShapesTheProgress) {
  blender.SetBlendCurve(common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  b.Object().SetActive(false);
  Frames(1);
  SwitchTo(b, a, 1.0f);
  Frames(15);
  // 15 of 60 frames give 0.25 of the time, which a straight curve turns into 0.25 * 10 = 2.5. The
  // default easing would still be behind that point.
  EXPECT_NEAR(X(), 2.5f, 1e-3f) << "a quarter of the way after a quarter of the time";
}

TEST_F(CameraBlenderTest, SwitchingBackMidBlendStartsFromTheViewOnScreen) {
  b.Object().SetActive(false);
  Frames(1);
  SwitchTo(b, a, 1.0f);
  Frames(30);
  // Kept to compare with the frame after the switch. The camera stands between A and B here; a
  // blend back that started from B's own place would jump towards 10 first.
  const float halfway = X();
  SwitchTo(a, b, 1.0f);
  Frames(1);
  EXPECT_NEAR(X(), halfway, 0.01f) << "no jump";
  Frames(59);
  // 1 + 59 frames: the way back takes its full second although it starts from halfway.
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(CameraBlenderTest, LiveCameraIsTheHighestPriorityThenTheLatest) {
  struct Case {
    int priorityA;
    int priorityB;
    bool activateAAgain;
    const char* live;
  };
  // B was switched on after A; switching A off and on makes it the later one.
  const Case cases[] = {
      {10, 10, false, "B"},
      {10, 10, true, "A"},
      {20, 10, false, "A"},
      {5, 10, true, "B"},
  };
  for (const Case& c : cases) {
    a.SetPriority(c.priorityA);
    b.SetPriority(c.priorityB);
    if (c.activateAAgain) {
      a.Object().SetActive(false);
      a.Object().SetActive(true);
    }
    Frames(1);
    // Only the choice of camera is checked, not the view, so a blend still running from an earlier
    // row does no harm.
    EXPECT_EQ(blender.LiveCamera()->Object().Name(), c.live)
        << c.priorityA << " / " << c.priorityB << (c.activateAAgain ? " with A again" : "");
    // Leave both in the order of the table's premise for the next case.
    a.Object().SetActive(false);
    b.Object().SetActive(false);
    a.Object().SetActive(true);
    b.Object().SetActive(true);
  }
}

// A held view is not placed again frame after frame, yet a move or a lens change made from
// outside is undone at the next frame.
TEST_F(CameraBlenderTest, AHeldViewChangedFromOutsideIsPlacedAgain) {
  b.Object().SetActive(false);
  Frames(3);
  EXPECT_FLOAT_EQ(X(), 0.0f);

  real.GetTransform().SetPosition({7, 0, 0});
  lens.SetFieldOfView(90.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 0.0f);
  EXPECT_FLOAT_EQ(lens.FieldOfView(), 60.0f);

  // This time only the lens is changed and the placement stays right, so a check of the transform
  // alone would miss it.
  lens.SetFieldOfView(30.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(lens.FieldOfView(), 60.0f);
}

TEST_F(CameraBlenderTest, HoldsTheLastViewWithoutALiveCamera) {
  b.Object().SetActive(false);
  Frames(1);
  a.Object().SetActive(false);
  Frames(3);
  EXPECT_EQ(blender.LiveCamera(), nullptr);
  EXPECT_FLOAT_EQ(X(), 0.0f);

  // B is the first live camera after a gap, but not the first ever: that one is shown at once,
  // while this one has a held view to blend from.
  blender.SetDefaultBlendDuration(1.0f);
  b.Object().SetActive(true);
  Frames(1);
  EXPECT_TRUE(blender.IsBlending()) << "a camera after a gap blends from the held view";
}

TEST_F(CameraBlenderTest, ADestroyedLiveCameraHandsOverToTheNextOne) {
  blender.SetDefaultBlendDuration(0.0f);
  Frames(1);
  EXPECT_EQ(blender.LiveCamera(), &b);
  // A has been on all along behind B, so it takes over without being switched on again. With a
  // duration of zero its view is there as soon as it is live.
  world.Destroy(b.Object());
  Frames(2);
  EXPECT_EQ(blender.LiveCamera(), &a);
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST(CameraTypesTest, ContentNamesTheCameraComponents) {
  engine::assets::TypeRegistry registry;
  engine::cameras::RegisterCameraTypes(registry);
  ASSERT_NE(registry.FindComponent("VirtualCamera"), nullptr);
  const auto* type = registry.FindComponent("CameraBlender");
  ASSERT_NE(type, nullptr);

  // A bare component, with no object or world around it: reading its fields does not need them.
  CameraBlender blender;
  engine::assets::ReadContext context(registry, nullptr, "Scenes/Game.json");
  // The fields are read through the registered type, as they are for content that knows a
  // component only by name. FieldOwner turns the component into the pointer the fields are applied
  // to.
  engine::assets::ReadFieldsFrom(type->Fields(), type->FieldOwner(blender),
                                 nlohmann::json::parse(R"({"defaultBlendDuration": 0.75})"), context, "CameraBlender");
  EXPECT_TRUE(context.Errors().empty());
  EXPECT_FLOAT_EQ(blender.DefaultBlendDuration(), 0.75f);
}

}  // namespace
