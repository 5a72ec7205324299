#pragma once

#include <vector>

#include "common/Event.h"
#include "common/ISnakeTrigger.h"
#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/KeptBoxOverlap.h"

namespace engine::physics {
class Collider;
class PhysicsWorld;
}  // namespace engine::physics

namespace game::snake::control {

class SnakeController;

// Tells when the head has come up right behind another snake, so that snake can be
// swallowed. Every frame it looks for body parts in a small box `_detectionDistance` ahead of
// the pushed Position along world +z, takes the part with the smallest z among everything in
// its buffer, and reports that part's snake when the part is within `_swallowDistance` along
// z and within the cone `_minDotValue` around Direction. Each snake is reported once in the
// sensor's life.
//
// The buffer is never cleared: a query overwrites only as many slots as it found, and the
// parts that earlier queries left in the other slots take part in the choice at their current
// positions. `_layerMask` must select the body parts' layer alone: every collider it sees is
// taken for a direct child of a snake object.
class EnemySnakeTrigger : public engine::core::Component, public common::ISnakeTrigger {
 public:
  static constexpr int BUFFER_SIZE = 10;

  EnemySnakeTrigger() = default;

  // Editor-set fields: "_detectionDistance" (units ahead along +z of the box centre),
  // "_swallowDistance" (greatest z distance to the part), "_minDotValue" (least cosine),
  // "_layerMask" (layer names).
  static void DescribeFields(engine::assets::FieldList<EnemySnakeTrigger>& fields);

  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }
  common::Vec3 Direction() const override { return _direction; }
  void SetDirection(const common::Vec3& direction) override { _direction = direction; }

  // A snake to be swallowed; its object has been recorded before this is raised.
  common::Event<SnakeController&> OnTriggered;

  // Instance ids of the snake objects already reported, in the order reported.
  const std::vector<int>& SwallowedSnakes() const { return _swallowedSnakes; }

  // Editor-set.
  float _detectionDistance = 1.0f;
  float _swallowDistance = 0.2f;
  float _minDotValue = 0.95f;
  common::LayerMask _layerMask = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // Full size of the query box.
  static constexpr common::Vec3 OVERLAP_BOX{0.2f, 0.5f, 0.4f};

  bool IsCanEat(engine::core::Transform*& target) const;
  engine::core::Transform* FindNearest() const;
  bool IsSwallowed(int snakeId) const;

  engine::physics::PhysicsWorld* _physics = nullptr;
  // A player waiting at the start asks the same every frame.
  engine::physics::KeptBoxOverlap _enemyParts{BUFFER_SIZE};
  common::Vec3 _overlapBox;
  std::vector<int> _swallowedSnakes;
  common::Vec3 _position;
  common::Vec3 _direction;
};

}  // namespace game::snake::control
