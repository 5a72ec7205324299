/*
 * Each fixture test places objects in a small world, calls World::Step and compares what the
 * visibility pass concluded with what was expected. The pass changes a drawer's state, listeners
 * on the same object hear the change, and RecordingListener appends it to one shared record, so
 * the tests check order and count as well as the final state. A notice belongs to a change, not to
 * a frame, so record keeps earlier notices until a test clears it. Camera choice, sky choice and
 * the bare frustum are asked directly, without the record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/IVisibilityListener.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sky.h"
#include "engine/render/VisibilitySystem.h"

namespace {

using common::Vec3;
using engine::core::SceneObject;
using engine::core::World;
using engine::render::Camera;
using engine::render::MeshDrawer;
using engine::render::MeshHolder;
using engine::render::PrimitiveShape;
using engine::render::Primitives;

// Writes "shown" / "hidden" into a shared record, as a collider switch would react.
class RecordingListener : public engine::core::Component, public engine::render::IVisibilityListener {
 public:
  explicit RecordingListener(std::vector<std::string>& record) : _record(record) {}

 protected:
  void OnShown() override { _record.push_back(Object().Name() + " shown"); }
  void OnHidden() override { _record.push_back(Object().Name() + " hidden"); }

 private:
  std::vector<std::string>& _record;
};

// A camera at the origin looking along +z (60 degrees, portrait), and boxes to place.
class VisibilityTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so world already exists when this creates
  // the camera object in it. Moving camera above world would break that.
  VisibilityTest() : camera(world.CreateObject("Camera").AddComponent<Camera>()) {}

  // The mesh, drawer and listener are all in place before the caller's first Step, so the first
  // pass can already report the box. The returned reference belongs to the world and is good only
  // until the object is destroyed.
  SceneObject& MakeBox(const std::string& name, const Vec3& position) {
    SceneObject& box = world.CreateObject(name);
    box.GetTransform().SetPosition(position);
    box.AddComponent<MeshHolder>(Primitives::Shared(PrimitiveShape::Box));
    box.AddComponent<MeshDrawer>();
    box.AddComponent<RecordingListener>(record);
    return box;
  }

  std::vector<std::string> record;  // outlives the world and its listeners
  World world;
  Camera& camera;
};

TEST_F(VisibilityTest, NoticesComeOnceAsAnObjectLeavesAndReentersTheView) {
  SceneObject& box = MakeBox("Box", {0, 0, 10});
  world.Step();
  // A second pass with nothing changed must add no second notice.
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Box shown"}));
  EXPECT_TRUE(box.GetComponent<MeshDrawer>()->IsVisible());

  // Step sideways out of the view a little at a time: the notice comes in the frame the
  // box's last corner leaves, and only then.
  int framesSeen = 0;
  // The range runs well past the edge of the view, so a drawer that flickered back or reported
  // twice would leave extra entries in the record.
  for (float x = 0.0f; x <= 20.0f; x += 0.5f) {
    box.GetTransform().SetPosition({x, 0, 10});
    world.Step();
    if (box.GetComponent<MeshDrawer>()->IsVisible()) ++framesSeen;
  }
  EXPECT_EQ(record, (std::vector<std::string>{"Box shown", "Box hidden"}));
  // Half the width of a portrait view at distance 10 is about 3.25, plus the box's half-size.
  EXPECT_GE(framesSeen, 7);
  // Worked through: 10 * tan(30 degrees) * 9/16 is about 3.25, and adding 0.5 gives 3.75. The
  // positions 0, 0.5 and so on up to 3.5 are seen, which is 8 frames; the range allows one either
  // way.
  EXPECT_LE(framesSeen, 9);

  box.GetTransform().SetPosition({0, 0, 10});
  world.Step();
  // The last entry was "Box hidden", so finding "Box shown" at the back proves that a new notice
  // came.
  EXPECT_EQ(record.back(), "Box shown");
}

TEST_F(VisibilityTest, BehindNearOrBeyondFarIsOutOfView) {
  MakeBox("Behind", {0, 0, -5});
  // The fixture's far plane is at 1000, so this box is straight ahead but twice too far away.
  MakeBox("Far", {0, 0, 2000});
  MakeBox("Near", {0, 0, 3});
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Near shown"}));
}

TEST_F(VisibilityTest, AnyCameraSeeingTheObjectKeepsItVisible) {
  SceneObject& second = world.CreateObject("Rear camera");
  // Half a turn about the up axis makes this camera look along -z, so only it can see a box at z =
  // -10.
  second.GetTransform().SetRotation(common::Quat::AngleAxis(180.0f, Vec3::Up()));
  second.AddComponent<Camera>();
  SceneObject& box = MakeBox("Box", {0, 0, -10});
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Box shown"}));

  box.GetTransform().SetPosition({0, 0, 10});  // now only the front camera sees it
  // The box passes from one camera's view to the other's between two passes. Visibility is the
  // union over the cameras, so this must give neither a "hidden" nor a second "shown".
  world.Step();
  second.SetActive(false);
  box.GetTransform().SetPosition({0, 0, -10});  // and now none does
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Box shown", "Box hidden"}));
}

TEST_F(VisibilityTest, SwitchingTheDrawerOffHidesAndOnlySwitchedOnListenersHear) {
  SceneObject& box = MakeBox("Box", {0, 0, 10});
  world.Step();
  // The notice is checked before the next Step: switching the drawer off reports at once and does
  // not wait for a pass.
  box.GetComponent<MeshDrawer>()->SetEnabled(false);
  EXPECT_EQ(record, (std::vector<std::string>{"Box shown", "Box hidden"}));
  world.Step();

  box.GetComponent<RecordingListener>()->SetEnabled(false);
  box.GetComponent<MeshDrawer>()->SetEnabled(true);
  world.Step();
  // The drawer's own state still follows the pass while its listener is off; only the notice is
  // dropped, not saved up for later.
  EXPECT_TRUE(box.GetComponent<MeshDrawer>()->IsVisible());
  EXPECT_EQ(record.size(), 2u) << "a switched-off listener hears nothing";

  // A deactivated object says nothing to its own, now switched-off, listeners.
  box.GetComponent<RecordingListener>()->SetEnabled(true);
  box.SetActive(false);
  world.Step();
  EXPECT_EQ(record.size(), 2u);
}

TEST_F(VisibilityTest, ADrawerWithoutListenersIsTestedWhenAskedAndALateListenerHearsOnlyChanges) {
  SceneObject& box = world.CreateObject("Quiet");
  box.GetTransform().SetPosition({0, 0, 10});
  box.AddComponent<MeshHolder>(Primitives::Shared(PrimitiveShape::Box));
  const MeshDrawer& drawer = box.AddComponent<MeshDrawer>();
  // A new drawer starts as not visible even though it stands in view, because only a pass can make
  // it visible.
  EXPECT_FALSE(drawer.IsVisible()) << "not seen before any pass";
  world.Step();
  EXPECT_TRUE(drawer.IsVisible());
  box.GetTransform().SetPosition({20, 0, 10});
  world.Step();
  EXPECT_FALSE(drawer.IsVisible());

  // Back in view for a few frames nobody asks about, then a listener arrives: it was in view
  // all along, so the listener hears nothing until it leaves.
  box.GetTransform().SetPosition({0, 0, 10});
  world.Step();
  // The last answer anyone asked for was "not visible", at x = 20. If the late listener were
  // measured against that old answer, it would wrongly hear "shown"; the drawer has to know that
  // it was already in view when the listener arrived.
  world.Step();
  box.AddComponent<RecordingListener>(record);
  world.Step();
  EXPECT_TRUE(record.empty());
  box.GetTransform().SetPosition({20, 0, 10});
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Quiet hidden"}));
}

TEST_F(VisibilityTest, ADrawerWithoutMeshIsNeverSeenUntilItGetsOne) {
  SceneObject& object = world.CreateObject("Late");
  object.GetTransform().SetPosition({0, 0, 10});
  // With no MeshHolder there are no bounds to test, so the drawer stays unseen although its
  // position is in the middle of the view.
  object.AddComponent<MeshDrawer>();
  object.AddComponent<RecordingListener>(record);
  world.Step();
  EXPECT_TRUE(record.empty());

  // The holder arrives after the drawer has already been through a pass, so the drawer must not
  // settle for good on having no mesh.
  object.AddComponent<MeshHolder>(Primitives::Shared(PrimitiveShape::Sphere));
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Late shown"}));
}

TEST_F(VisibilityTest, ScaledObjectsUseTheirWorldBounds) {
  // Unscaled, the box spans x = 9.5 to 10.5, while the view ends at about 3.25 at this distance.
  SceneObject& box = MakeBox("Wide", {10, 0, 10});
  world.Step();
  EXPECT_TRUE(record.empty());
  // The centre stays outside the view at x = 10, so only a test of the scaled bounds can find the
  // box.
  box.GetTransform().SetLocalScale({16, 1, 1});  // now reaches from x = 2 to 18
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Wide shown"}));
}

// The pass remembers each drawer's answer while its placement, its mesh's bounds and the
// cameras stay as they were: each of these changes alone, after frames of standing still,
// must still bring the hidden box into view.
TEST_F(VisibilityTest, AnyChangeOfCameraPlacementLensOrBoundsIsSeenAfterStandingStill) {
  // boxAt must be out of view with the fixture's camera, and change must make just one alteration
  // that brings the box into view.
  struct Case {
    const char* what;
    Vec3 boxAt;
    std::function<void(Camera& camera, World& world, SceneObject& box, SceneObject& parent)> change;
  };
  // For a box at x = 5 the nearest edge is 4.5, outside the usual 3.25. A 120 degree lens widens
  // the half-width to 10 * tan(60 degrees) * 9/16, about 9.7, and an aspect of 2 widens it to
  // about 11.5, so either change alone is enough.
  const Case cases[] = {
      {"camera turns", {0, 0, -10},
       [](Camera& camera, World&, SceneObject&, SceneObject&) {
         camera.GetTransform().SetRotation(common::Quat::AngleAxis(180.0f, Vec3::Up()));
       }},
      {"camera moves", {20, 0, 10},
       [](Camera& camera, World&, SceneObject&, SceneObject&) { camera.GetTransform().SetPosition({20, 0, 0}); }},
      {"field of view widens", {5, 0, 10},
       [](Camera& camera, World&, SceneObject&, SceneObject&) { camera.SetFieldOfView(120.0f); }},
      {"aspect widens", {5, 0, 10},
       [](Camera& camera, World&, SceneObject&, SceneObject&) { camera.SetAspect(2.0f); }},
      {"far plane recedes", {0, 0, 2000},
       [](Camera& camera, World&, SceneObject&, SceneObject&) { camera.SetClipPlanes(0.3f, 3000.0f); }},
      {"parent moves", {20, 0, 10},
       [](Camera&, World&, SceneObject&, SceneObject& parent) { parent.GetTransform().SetPosition({-20, 0, 0}); }},
      {"mesh bounds grow", {20, 0, 10},
       [](Camera&, World&, SceneObject& box, SceneObject&) {
         auto mesh = std::make_shared<engine::render::Mesh>();
         mesh->SetBounds({{0, 0, 0}, {20, 1, 1}});
         box.GetComponent<MeshHolder>()->SetMesh(mesh);
       }},
      {"a second camera looks", {0, 0, -10},
       [](Camera&, World& world, SceneObject&, SceneObject&) {
         SceneObject& rear = world.CreateObject("Rear");
         rear.GetTransform().SetRotation(common::Quat::AngleAxis(180.0f, Vec3::Up()));
         rear.AddComponent<Camera>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world and one record, so notices from the previous case must go before
    // this one is judged.
    record.clear();
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& box = MakeBox("Box", c.boxAt);
    // The parent stands at the origin, so attaching the box leaves it where it was placed, and the
    // parent case can then move it without touching the box's own transform.
    box.SetParent(&parent);
    for (int i = 0; i < 3; ++i) world.Step();
    // This guards the case itself: a box already in view would make the check after the change
    // meaningless.
    EXPECT_TRUE(record.empty());
    c.change(camera, world, box, parent);
    world.Step();
    EXPECT_EQ(record, (std::vector<std::string>{"Box shown"}));
    // Back to the fixture's camera for the next case.
    for (SceneObject* root : world.RootObjects())
      if (root->Name() == "Parent" || root->Name() == "Rear") world.Destroy(*root);
    // Whatever a case alters on the shared camera has to be put back here, or the next case would
    // start with a different view. A new case that touches another camera property needs its own
    // line.
    camera.GetTransform().SetPositionAndRotation(Vec3::Zero(), common::Quat::Identity());
    camera.SetFieldOfView(60.0f);
    camera.SetAspect(9.0f / 16.0f);
    camera.SetClipPlanes(0.3f, 1000.0f);
    world.Step();
  }
}

// A listener may switch another listened drawer on during the pass: the same pass tests it.
TEST_F(VisibilityTest, ADrawerSwitchedOnByAListenerIsTestedInTheSamePass) {
  SceneObject& late = MakeBox("Late", {0, 0, 12});
  // Late stands in view but is switched off before any pass, so nothing has been reported for it
  // yet.
  late.SetActive(false);
  SceneObject& first = MakeBox("First", {20, 0, 10});
  world.Step();
  class Switcher : public engine::core::Component, public engine::render::IVisibilityListener {
   public:
    // Only a reference is kept, so the target must live for as long as this component can be
    // called.
    explicit Switcher(SceneObject& target) : _target(target) {}

   protected:
    void OnShown() override { _target.SetActive(true); }
    void OnHidden() override {}

   private:
    SceneObject& _target;
  };
  first.AddComponent<Switcher>(late);
  first.GetTransform().SetPosition({0, 0, 10});
  // Both notices must come from this single Step: First enters the view, its listener switches
  // Late on, and the pass still has to reach Late.
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"First shown", "Late shown"}));
}

TEST_F(VisibilityTest, MainCameraPrefersTheMarkedOne) {
  // Nothing marks the second camera explicitly, yet it is expected to win over the older one, so a
  // camera counts as marked from the start and the fixture's has to be unmarked here.
  camera.SetMain(false);
  SceneObject& other = world.CreateObject("Other");
  Camera& marked = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &marked);
  other.SetActive(false);
  EXPECT_EQ(Camera::Main(world), &camera) << "with none marked, the first switched-on camera";
  camera.SetEnabled(false);
  // With no camera switched on the answer is null, so callers have to handle that.
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(VisibilityTest, ImpossibleLensValuesStillGiveAViewVolume) {
  MakeBox("Ahead", {0, 0, 10});
  MakeBox("Behind", {0, 0, -10});
  camera.SetFieldOfView(0.0f);
  camera.SetAspect(0.0f);
  // Here the far plane lies before the near one, on top of a zero angle and a zero aspect. The
  // camera must still form a volume that points forward: the box ahead is found and the one behind
  // is not.
  camera.SetClipPlanes(0.0f, -5.0f);
  world.Step();
  EXPECT_EQ(record, (std::vector<std::string>{"Ahead shown"}));
}

TEST(FrustumTest, PointsInsideAndOutside) {
  // 90 degrees, square: the view volume at distance d spans [-d, d] in x and y.
  const auto volume = engine::render::Frustum::FromViewProjection(common::Mat4::Perspective(90.0f, 1.0f, 1.0f, 100.0f));
  struct Case {
    Vec3 point;
    bool inside;
  };
  // The points lie close to the planes: at distance 10 the edge is 10, so 9.9 is in and 10.1 is
  // out, and 0.9 and 101 miss the near and far planes at 1 and 100. The point at -50 checks that
  // space behind the eye is not mirrored into the volume.
  const Case cases[] = {{{0, 0, 50}, true},   {{9.9f, 9.9f, 10}, true}, {{10.1f, 0, 10}, false},
                        {{0, -10.1f, 10}, false}, {{0, 0, 0.9f}, false}, {{0, 0, 101}, false},
                        {{0, 0, -50}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(volume.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST_F(VisibilityTest, TheSkyIsTheLastSwitchedOnThatIsStillOn) {
  const auto& system = world.System<engine::render::VisibilitySystem>();
  EXPECT_EQ(system.ActiveSky(), nullptr);
  SceneObject& first = world.CreateObject("FirstSky");
  const engine::render::Sky& firstSky = first.AddComponent<engine::render::Sky>();
  SceneObject& second = world.CreateObject("SecondSky");
  const engine::render::Sky& secondSky = second.AddComponent<engine::render::Sky>();
  // No Step comes between adding the skies and asking, so the choice has to follow switching at
  // once.
  EXPECT_EQ(system.ActiveSky(), &secondSky);
  second.SetActive(false);
  EXPECT_EQ(system.ActiveSky(), &firstSky);
  world.Destroy(first);
  // The world is stepped before the question, so the test does not demand that Destroy acts
  // immediately. The second sky is still off, so none is left.
  world.Step();
  EXPECT_EQ(system.ActiveSky(), nullptr);
}

}  // namespace
