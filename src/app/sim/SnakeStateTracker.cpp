#include "app/sim/SnakeStateTracker.h"

#include <algorithm>

#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/World.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/model/NodesScaleEffect.h"
#include "game/snake/model/SwallowScaleEffect.h"
#include "game/snake/view/SnakeHead.h"

namespace app::sim {

namespace {

FrameRecord::Bulge DescribeBulge(const common::INodesScaleEffect& effect) {
  if (const auto* food = dynamic_cast<const game::snake::model::NodesScaleEffect*>(&effect))
    return {"Food", food->Place()};
  if (const auto* swallow = dynamic_cast<const game::snake::model::SwallowScaleEffect*>(&effect))
    return {"Swallow", swallow->Place()};
  return {"Other", std::nullopt};
}

const char* TriggerName(common::TriggerType trigger) {
  return trigger == common::TriggerType::Width ? "Width" : "Length";
}

// Bulges and path characters a snake's record has room for from its first frame, so a food
// eaten mid-level, or a swallowed snake's record going and the others moving up a place,
// grows neither the snake's record nor the frame's copy of it.
constexpr std::size_t kKeptBulges = 32;
constexpr std::size_t kKeptPathChars = 128;

void KeepRecordRoom(FrameRecord::Snake& snake) {
  if (snake.effects.capacity() < kKeptBulges) snake.effects.reserve(kKeptBulges);
  if (snake.name.capacity() < kKeptPathChars) snake.name.reserve(kKeptPathChars);
}

}  // namespace

void SnakeStateTracker::Discover(const engine::core::World& world) {
  // A snake not seen yet must have been made since the last look; the look itself tests
  // every component of the scene by its type.
  if (&world == _worldSeen && world.CreationCount() == _creationsSeen) return;
  _worldSeen = &world;
  _creationsSeen = world.CreationCount();
  _controllers.clear();  // kept between frames: asked every frame
  world.FindComponents(_controllers);
  for (game::snake::control::SnakeController* controller : _controllers) {
    const bool known = std::any_of(_seen.begin(), _seen.end(), [&](const Seen& s) { return s.controller.Get() == controller; });
    if (known) continue;
    _seen.push_back({&controller->Object(), controller, {}});
    KeepRecordRoom(_seen.back().last);
  }
}

void SnakeStateTracker::Describe(const game::snake::control::SnakeController& controller, bool pathKnown,
                                 FrameRecord::Snake& out) {
  if (!pathKnown) controller.Object().WritePath(out.name);
  out.isPlayer = controller.Type() == common::SnakeType::Player;
  out.alive = !controller.IsBeingDestroyed();
  const game::snake::model::SnakeModel* model = controller.Model();
  const bool hasBody = model != nullptr && !model->Nodes().empty();
  out.nodeCount = model != nullptr ? static_cast<std::int64_t>(model->Nodes().size()) : 0;
  out.length = model != nullptr ? model->Length() : 0.0f;
  out.nodeScaleMultiplier = model != nullptr ? model->NodeScaleMultiplier() : 1.0f;
  out.headPosition = controller.GetTransform().Position();
  out.direction = hasBody ? model->Direction() : common::Vec3::Zero();
  const game::snake::view::SnakeView* view = controller.View();
  const game::snake::view::SnakeHead* head = view != nullptr ? view->Head() : nullptr;
  out.headScale = head != nullptr ? head->GetTransform().LossyScale() : common::Vec3::Zero();
  out.headTargetScale = view != nullptr ? view->HeadTargetScale() : common::Vec3::Zero();
  out.fallSpeed = controller.Movement() != nullptr ? controller.Movement()->FallSpeed() : 0.0f;
  out.lastDeathTrigger.reset();
  out.effects.clear();
  if (model == nullptr) return;
  if (const auto trigger = model->LastDeathTrigger()) out.lastDeathTrigger = TriggerName(*trigger);
  for (const auto& effect : model->NodeScaleEffects()) out.effects.push_back(DescribeBulge(*effect));
}

void SnakeStateTracker::RecordCamera(const engine::core::World& world, FrameRecord& out) {
  if (!_blender) _blender = world.FindComponent<engine::cameras::CameraBlender>();
  const engine::cameras::CameraBlender* blender = _blender.Get();
  if (blender == nullptr) {
    out.camera.reset();
    return;
  }
  // Built from a value: clang 14 (the fuzz build) cannot see the nested record as default
  // constructible inside std::optional before the enclosing record is complete.
  FrameRecord::Camera& camera = out.camera ? *out.camera : out.camera.emplace(FrameRecord::Camera{});
  if (const engine::cameras::VirtualCamera* live = blender->LiveCamera()) {
    if (_livePathOf.Get() != live || !PathsUnchanged(world)) {
      live->Object().WritePath(_livePath);
      _livePathOf = live;
    }
    if (!camera.live) camera.live.emplace();
    *camera.live = _livePath;
  } else {
    camera.live.reset();
  }
  const engine::cameras::CameraPose& pose = blender->Output();
  camera.position = pose.position;
  camera.rotation = pose.rotation;
  camera.fieldOfView = pose.fieldOfView;
}

bool SnakeStateTracker::PathsUnchanged(const engine::core::World& world) const {
  return &world == _namingWorld && world.NamingVersion() == _namingSeen;
}

void SnakeStateTracker::Record(const engine::core::World& world, FrameRecord& out) {
  out.frame = static_cast<std::int64_t>(world.Clock().FrameCount());
  out.time = world.Now();
  RecordCamera(world, out);
  Discover(world);
  const bool pathsUnchanged = PathsUnchanged(world);
  _namingWorld = &world;
  _namingSeen = world.NamingVersion();
  std::erase_if(_seen, [](const Seen& s) { return !s.root; });
  const std::size_t recorded = out.snakes.size();
  out.snakes.resize(_seen.size());
  for (std::size_t i = recorded; i < out.snakes.size(); ++i) KeepRecordRoom(out.snakes[i]);
  for (std::size_t i = 0; i < _seen.size(); ++i) {
    Seen& seen = _seen[i];
    if (const game::snake::control::SnakeController* controller = seen.controller.Get()) {
      Describe(*controller, seen.pathWritten && pathsUnchanged, seen.last);
      seen.pathWritten = true;
    } else {
      seen.last.alive = false;
    }
    out.snakes[i] = seen.last;
  }
}

}  // namespace app::sim
