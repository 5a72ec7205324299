#pragma once

namespace engine::physics {

// Whether a query counts trigger colliders as hits.
enum class TriggerRule {
  Global,   // follow PhysicsWorld::QueriesHitTriggers (on unless the layer file says otherwise)
  Include,  // triggers are hits
  Ignore,   // triggers are skipped
};

}  // namespace engine::physics
