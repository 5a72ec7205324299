#pragma once

#include <memory>
#include <string>

#include "MovementTestSupport.h"
#include "common/LayerType.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace movementtest {

// A small physics scene built in code: boxes and meshes on the "Ground" layer.
struct GroundScene {
  engine::core::World world;
  engine::physics::PhysicsWorld& physics = world.System<engine::physics::PhysicsWorld>();

  static constexpr common::LayerMask kGroundMask = common::MaskOf(common::LayerType::Ground);

  engine::core::SceneObject& MakeGroundObject(const std::string& name, const common::Vec3& position,
                                              const common::Quat& rotation = common::Quat::Identity()) {
    auto& object = world.CreateObject(name);
    object.SetLayer(static_cast<int>(common::LayerType::Ground));
    object.GetTransform().SetPositionAndRotation(position, rotation);
    return object;
  }

  // A solid box whose top face lies at `top`, centred on (centreX, centreZ).
  engine::core::SceneObject& AddSlab(float centreX, float centreZ, float width, float length, float top = 0.0f) {
    auto& slab = MakeGroundObject("Slab", {centreX, top - 0.5f, centreZ});
    slab.AddComponent<engine::physics::BoxCollider>(common::Vec3{width, 1.0f, length});
    return slab;
  }

  // A wedge rising along +z from height 0 at zFoot over `length`.
  engine::core::SceneObject& AddRamp(float zFoot, float width, float length, float height) {
    auto& ramp = MakeGroundObject("Ramp", {0.0f, 0.0f, zFoot + length * 0.5f});
    ramp.AddComponent<engine::physics::MeshCollider>(engine::physics::CollisionMesh::Ramp(width, length, height));
    return ramp;
  }

  // A thin upright wall, turned by `yawDegrees` about up, centred on `centre`.
  engine::core::SceneObject& AddWall(const common::Vec3& centre, float yawDegrees) {
    auto& wall = MakeGroundObject("Wall", centre, common::Quat::AngleAxis(yawDegrees, common::Vec3::Up()));
    wall.AddComponent<engine::physics::BoxCollider>(common::Vec3{20.0f, 4.0f, 0.2f});
    return wall;
  }
};

}  // namespace movementtest
