/*
 * Gives the physics tests a world, short helpers for making boxes, and a log of trigger callbacks.
 * A test places boxes, attaches recorders to those it wants to hear from, steps the world, and
 * then takes the log to compare it with the expected lines. The recorders of a fixture share one
 * log, so it also shows the order in which callbacks arrived across objects.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LayerType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/IVolumeListener.h"
#include "engine/physics/PhysicsWorld.h"

namespace coiltest {

// Writes every trigger callback it hears as "<tag>+<other object>" or "<tag>-<other object>".
class VolumeRecorder : public engine::core::Component, public engine::physics::IVolumeListener {
 public:
  // Keeps a reference to the caller's log, not a copy, so what it hears is visible there at once.
  VolumeRecorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

  void OnVolumeEntered(engine::physics::Collider& other) override { _log.push_back(_tag + "+" + other.Object().Name()); }
  void OnVolumeLeft(engine::physics::Collider& other) override { _log.push_back(_tag + "-" + other.Object().Name()); }

 private:
  std::vector<std::string>& _log;
  std::string _tag;
};

// A world with a physics system and helpers to place boxes.
class PhysicsFixture : public ::testing::Test {
 protected:
  engine::physics::PhysicsWorld& Physics() { return world.System<engine::physics::PhysicsWorld>(); }

  engine::core::SceneObject& Box(const std::string& name, const common::Vec3& position, const common::Vec3& size,
                                 bool trigger, int layer = 0, engine::core::SceneObject* parent = nullptr) {
    engine::core::SceneObject& object = world.CreateObject(name, parent);
    // Layer and position are set before the collider is added, so it starts out in the right place
    // and on the right layer.
    object.SetLayer(layer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::physics::BoxCollider>(size, trigger);
    return object;
  }

  VolumeRecorder& Listen(engine::core::SceneObject& object, const std::string& tag) {
    return object.AddComponent<VolumeRecorder>(log, tag);
  }

  // The log since the last call.
  std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    // Swapping with an empty vector also clears the log for the next frame.
    taken.swap(log);
    return taken;
  }

  engine::core::World world;
  std::vector<std::string> log;
};

}  // namespace coiltest
