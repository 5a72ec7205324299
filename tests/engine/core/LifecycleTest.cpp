#include <gtest/gtest.h>

#include "Recorder.h"
#include "common/NullReferenceError.h"
#include "engine/core/Handle.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace {

using coiltest::Recorder;
using engine::core::Handle;
using engine::core::SceneObject;
using engine::core::World;
using Log = std::vector<std::string>;

TEST(Lifecycle, ABatchRunsAllCreationsThenAllSwitchOnsAndFirstFrameBeforeFrame) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  {
    World::CreationBatch batch(world);
    SceneObject& root = world.CreateObject("Root");
    root.AddComponent<Recorder>(log, "a");
    world.CreateObject("Child", &root).AddComponent<Recorder>(log, "b");
  }
  EXPECT_EQ(log, (Log{"a.created", "b.created", "a.on", "b.on"}));
  log.clear();
  world.Step();
  world.Step();
  EXPECT_EQ(log, (Log{"a.first", "b.first", "a.frame", "b.frame", "a.frame", "b.frame"}));
}

TEST(Lifecycle, OutsideABatchACreatedComponentIsSwitchedOnAtOnce) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  world.CreateObject("A").AddComponent<Recorder>(log, "a");
  EXPECT_EQ(log, (Log{"a.created", "a.on"}));
}

TEST(Lifecycle, DisablingAndDeactivatingSwitchOffAndBackOnWithoutASecondFirstFrame) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& child = world.CreateObject("Child", &parent);
  Recorder& r = child.AddComponent<Recorder>(log, "r");
  world.Step();
  log.clear();

  r.SetEnabled(false);
  world.Step();
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(log, (Log{"r.off", "r.on", "r.frame"}));

  log.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  world.Step();
  r.SetEnabled(false);  // disabled while inactive: no callback, it was already off
  parent.SetActive(true);
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(log, (Log{"r.off", "r.on", "r.frame"}));
}

TEST(Lifecycle, AComponentCreatedInactiveGetsItsFirstFrameWhenFirstSwitchedOn) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& o = world.CreateObject("O");
  o.SetActive(false);
  o.AddComponent<Recorder>(log, "r");
  world.Step();
  EXPECT_EQ(log, (Log{"r.created"}));
  o.SetActive(true);
  world.Step();
  EXPECT_EQ(log, (Log{"r.created", "r.on", "r.first", "r.frame"}));
}

// Components that leave OnFrame to the base drop out of the frame after their first one; the
// others, inherited overrides included, keep their creation order around them and around
// components made later.
TEST(Lifecycle, PerFrameCallbacksKeepCreationOrderWhileComponentsWithoutThemDropOut) {
  class Plain : public engine::core::Component {};
  class Inheriting : public Recorder {
   public:
    using Recorder::Recorder;
  };
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& o = world.CreateObject("O");
  Recorder& a = o.AddComponent<Recorder>(log, "a");
  o.AddComponent<Plain>();
  o.AddComponent<Inheriting>(log, "b");
  o.AddComponent<Plain>();
  world.Step();
  world.Step();
  log.clear();

  o.AddComponent<Plain>();
  o.AddComponent<Recorder>(log, "c");
  a.SetEnabled(false);
  world.Step();
  a.SetEnabled(true);
  world.Step();
  EXPECT_EQ(log, (Log{"c.created", "c.on", "a.off", "c.first", "b.frame", "c.frame", "a.on", "a.frame", "b.frame",
                      "c.frame"}));
}

// Once a class is known to leave OnFrame to the base, its components skip the per-frame list,
// switched off or made later; components of classes with work, switched off while that was
// learnt or made switched off afterwards, still get theirs in creation order once on.
TEST(Lifecycle, ComponentsSwitchedOffWhileAClassIsLearntKeepTheirFramesWhenSwitchedOn) {
  class Plain : public engine::core::Component {};
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& waiting = world.CreateObject("Waiting");
  waiting.SetActive(false);
  waiting.AddComponent<Plain>();
  waiting.AddComponent<Recorder>(log, "a");
  SceneObject& o = world.CreateObject("O");
  o.AddComponent<Plain>();
  Recorder& b = o.AddComponent<Recorder>(log, "b");
  world.Step();  // Plain is learnt here, with a switched off
  SceneObject& later = world.CreateObject("Later");
  later.SetActive(false);
  later.AddComponent<Plain>();
  later.AddComponent<Recorder>(log, "c");
  world.Step();
  log.clear();

  waiting.SetActive(true);
  later.SetActive(true);
  b.SetEnabled(false);
  world.Step();
  b.SetEnabled(true);
  world.Step();
  EXPECT_EQ(log, (Log{"a.on", "c.on", "b.off", "a.first", "c.first", "a.frame", "c.frame", "b.on", "a.frame",
                      "b.frame", "c.frame"}));
}

TEST(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrameAndHandlesThenReadAsAbsent) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& parent = world.CreateObject("Parent");
  Recorder& p = parent.AddComponent<Recorder>(log, "p");
  Recorder& c = world.CreateObject("Child", &parent).AddComponent<Recorder>(log, "c");
  const Handle<SceneObject> parentHandle(&parent);
  const Handle<Recorder> childHandle(&c);
  const Handle<engine::core::Component> asBase(&p);
  world.Step();
  log.clear();

  world.Destroy(parent);
  EXPECT_TRUE(parentHandle.IsAlive());  // still there until the frame ends
  EXPECT_TRUE(parent.IsBeingDestroyed());
  world.Step();  // destroyed between frames: none of the next frame's callbacks reach it
  EXPECT_EQ(log, (Log{"p.off", "c.off", "p.removed", "c.removed"}));
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(asBase.Get(), nullptr);
  EXPECT_THROW((void)parentHandle->Name(), common::NullReferenceError);
  try {
    (void)childHandle->Object();
    ADD_FAILURE() << "a destroyed component was reached through its handle";
  } catch (const common::NullReferenceError& e) {
    EXPECT_STREQ(e.what(), "The object of type coiltest::Recorder has been destroyed or was never set.");
  }
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

// A retired object is, for the rest of the frame, exactly what a destroyed one is; where
// destruction would remove it, it is switched off and kept, inactive and last among its
// siblings, for SetActive(true) to bring back; destruction asked after retirement wins.
TEST(Lifecycle, ARetiredObjectIsAsDestroyedUntilTheFrameEndsThenWaitsSwitchedOff) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& parent = world.CreateObject("Parent");
  SceneObject& part = world.CreateObject("Part", &parent);
  Recorder& p = part.AddComponent<Recorder>(log, "p");
  Recorder& c = world.CreateObject("Child", &part).AddComponent<Recorder>(log, "c");
  world.CreateObject("Sibling", &parent);
  SceneObject& doomed = world.CreateObject("Doomed", &parent);
  doomed.AddComponent<Recorder>(log, "d");
  const Handle<Recorder> partHandle(&p);
  world.Step();
  log.clear();

  Recorder& watcher = world.CreateObject("Watcher").AddComponent<Recorder>(log, "w");
  watcher.onFrame = [&] {
    world.Retire(part);
    world.Retire(doomed);
    world.Destroy(doomed);
    EXPECT_TRUE(part.IsBeingDestroyed());
    EXPECT_EQ(world.FindObject("Part"), nullptr);
    EXPECT_EQ(part.GetComponent<Recorder>(), nullptr);
  };
  world.Step();
  EXPECT_EQ(log, (Log{"w.created", "w.on", "w.first", "p.frame", "c.frame", "d.frame", "w.frame", "p.off", "c.off",
                      "d.off", "d.removed"}));
  EXPECT_TRUE(partHandle.IsAlive());
  EXPECT_FALSE(part.IsBeingDestroyed());
  EXPECT_FALSE(part.ActiveSelf());
  EXPECT_FALSE(c.Object().ActiveInHierarchy());
  EXPECT_EQ(world.FindObject("Part"), &part);
  EXPECT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(parent.Child(0)->Name(), "Sibling");
  EXPECT_EQ(parent.Child(1), &part);

  watcher.onFrame = nullptr;
  log.clear();
  world.Step();
  EXPECT_EQ(log, Log{"w.frame"}) << "a waiting object gets no callbacks";
  log.clear();
  part.SetActive(true);
  EXPECT_EQ(log, (Log{"p.on", "c.on"}));
  EXPECT_TRUE(c.IsSwitchedOn());
}

// Destruction takes effect at the end of the frame: what is destroyed during a frame, before
// or after its own turn, still gets that frame's remaining callbacks, and none after.
TEST(Lifecycle, WhatIsDestroyedDuringAFrameGetsTheRestOfThatFrameAndNoneAfter) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  Recorder& a = world.CreateObject("A").AddComponent<Recorder>(log, "a");
  SceneObject& b = world.CreateObject("B");
  b.AddComponent<Recorder>(log, "b");
  Recorder& c = world.CreateObject("C").AddComponent<Recorder>(log, "c");
  world.Step();
  log.clear();

  a.onFrame = [&] {
    world.Destroy(b);  // before b's and c's turns
    world.Destroy(c);
  };
  c.onFrame = [&] { world.Destroy(a); };  // after a's turn
  world.Step();
  world.Step();
  EXPECT_EQ(log, (Log{"a.frame", "b.frame", "c.frame", "b.off", "b.removed", "c.off", "c.removed", "a.off",
                      "a.removed"}));
  EXPECT_EQ(world.ObjectCount(), 2u);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

TEST(Lifecycle, DestroyingOneComponentLeavesItsObjectAndSiblings) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  SceneObject& o = world.CreateObject("O");
  Recorder& a = o.AddComponent<Recorder>(log, "a");
  o.AddComponent<Recorder>(log, "b");
  world.Step();
  log.clear();
  world.Destroy(a);
  world.Step();
  world.Step();
  EXPECT_EQ(log, (Log{"b.frame", "a.off", "a.removed", "b.frame"}));
  EXPECT_EQ(o.Components().size(), 1u);
}

TEST(Lifecycle, AnExceptionInOneCallbackIsLoggedAndTheOthersStillRun) {
  Log log;  // outlives the world, which still reports while tearing down
  World world;
  world.CreateObject("A").AddComponent<Recorder>(log, "a").throwOnFrame = true;
  world.CreateObject("B").AddComponent<Recorder>(log, "b");
  world.Step();
  engine::core::LogCapture capture;
  log.clear();
  world.Step();
  EXPECT_EQ(log, (Log{"a.frame", "b.frame"}));
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("boom"), std::string::npos);
  EXPECT_NE(capture.Errors()[0].find("\"A\""), std::string::npos);
}

TEST(Lifecycle, AComponentWhoseSetUpThrowsGetsNoFurtherCallbacksButItsTeardown) {
  struct Case {
    const char* throwIn;
    Log expected;
  };
  const Case cases[] = {
      {"created", {"a.created", "a.removed"}},
      {"on", {"a.created", "a.on", "a.off", "a.removed"}},
      {"first", {"a.created", "a.on", "a.first", "a.off", "a.removed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.throwIn);
    Log log;
    engine::core::LogCapture capture;
    {
      World world;
      SceneObject& object = world.CreateObject("A");
      {
        World::CreationBatch batch(world);
        object.AddComponent<Recorder>(log, "a").throwIn = c.throwIn;
      }
      Recorder& recorder = *object.GetComponent<Recorder>();
      world.Step();
      recorder.SetEnabled(false);
      recorder.SetEnabled(true);  // never switches on again
      world.Step();
      EXPECT_FALSE(recorder.IsSwitchedOn());
      EXPECT_TRUE(recorder.SetUpFailed());
    }
    EXPECT_EQ(log, c.expected);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("set-up broke"), std::string::npos) << capture.Errors()[0];
  }
}

TEST(Lifecycle, TearingDownTheWorldSwitchesOffAndRemovesEverything) {
  Log log;
  {
    World world;
    world.CreateObject("A").AddComponent<Recorder>(log, "a");
    log.clear();
  }
  EXPECT_EQ(log, (Log{"a.off", "a.removed"}));
}

struct Marker : engine::core::Component {};
struct IThing {
  virtual ~IThing() = default;
  virtual int Value() const = 0;
};
struct Thing : engine::core::Component, IThing {
  int Value() const override { return 42; }
};

TEST(Hierarchy, FindsComponentsByClassAndInterfaceOnObjectsAndChildren) {
  World world;
  SceneObject& root = world.CreateObject("Root");
  SceneObject& head = world.CreateObject("Head", &root);
  SceneObject& sensors = world.CreateObject("Sensors", &head);
  Thing& thing = sensors.AddComponent<Thing>();
  root.AddComponent<Marker>();

  EXPECT_EQ(root.FindChild("Head/Sensors"), &sensors);
  EXPECT_EQ(root.FindChild("Head/Nope"), nullptr);
  EXPECT_EQ(world.FindObject("Root/Head/Sensors"), &sensors);
  EXPECT_EQ(sensors.Path(), "Root/Head/Sensors");
  EXPECT_EQ(root.GetComponentInChildren<IThing>(), &thing);
  EXPECT_EQ(sensors.GetComponentInParent<Marker>(), root.GetComponent<Marker>());
  EXPECT_EQ(root.GetComponent<IThing>(), nullptr);
  sensors.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<IThing>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<IThing>(true), &thing);

  const Handle<IThing> byInterface(&thing);
  EXPECT_EQ(byInterface->Value(), 42);
}

struct Sealed final : engine::core::Component {};
struct Base : engine::core::Component {};
struct SealedLeaf final : Base {};
struct SealedThing final : engine::core::Component, IThing {
  int Value() const override { return 7; }
};

// A lookup of a final class compares types instead of casting: it must answer exactly as the
// cast for every kind of component it passes (its own class, a sibling class, a class with
// the same base, one with a second base, a plain base).
TEST(Hierarchy, LookupsOfFinalClassesAnswerAsTheCast) {
  World world;
  SceneObject& object = world.CreateObject("Object");
  std::vector<engine::core::Component*> all{&object.AddComponent<Marker>(), &object.AddComponent<Sealed>(),
                                            &object.AddComponent<Base>(),   &object.AddComponent<SealedLeaf>(),
                                            &object.AddComponent<Thing>(),  &object.AddComponent<SealedThing>()};
  for (engine::core::Component* component : all) {
    EXPECT_EQ(engine::core::ComponentAs<Sealed>(component), dynamic_cast<Sealed*>(component));
    EXPECT_EQ(engine::core::ComponentAs<SealedLeaf>(component), dynamic_cast<SealedLeaf*>(component));
    EXPECT_EQ(engine::core::ComponentAs<const SealedLeaf>(component), dynamic_cast<const SealedLeaf*>(component));
    EXPECT_EQ(engine::core::ComponentAs<SealedThing>(component), dynamic_cast<SealedThing*>(component));
    EXPECT_EQ(engine::core::ComponentAs<Base>(component), dynamic_cast<Base*>(component));
  }
  std::vector<Base*> bases;
  object.GetComponents(bases);
  EXPECT_EQ(bases, (std::vector<Base*>{dynamic_cast<Base*>(all[2]), dynamic_cast<Base*>(all[3])}));
  std::vector<SealedLeaf*> leaves;
  world.FindComponents(leaves);
  EXPECT_EQ(leaves, std::vector<SealedLeaf*>{dynamic_cast<SealedLeaf*>(all[3])});
  EXPECT_EQ(object.GetComponent<SealedThing>()->Value(), 7);
  EXPECT_EQ(object.GetComponent<IThing>()->Value(), 42);
}

TEST(Hierarchy, SiblingOrderAndReparentingKeepTheTree) {
  World world;
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  SceneObject& x = world.CreateObject("X", &a);
  SceneObject& y = world.CreateObject("Y", &a);
  EXPECT_EQ(y.SiblingIndex(), 1);
  y.SetSiblingIndex(0);
  EXPECT_EQ(a.Child(0), &y);
  x.SetParent(&b);
  EXPECT_EQ(a.ChildCount(), 1);
  EXPECT_EQ(b.Child(0), &x);
  a.SetParent(&y);  // a cycle is refused
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_NE(x.InstanceId(), y.InstanceId());
}

}  // namespace
