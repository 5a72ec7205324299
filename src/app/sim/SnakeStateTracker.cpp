/*
 * Fills a frame's record from the world: first the live camera, then an entry for each snake still
 * kept. Record searches for new snakes only when the world's creation count has moved, drops those
 * whose object is gone, and has Describe update the tracker's own copy of each one with a live
 * controller. That copy gets a new revision when something changed, and goes into the caller's
 * record only where the revision there differs. Object paths are written again only when the
 * naming version or the world changes, or another camera goes live.
 */
#include "app/sim/SnakeStateTracker.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "common/BitwiseEqual.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/World.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/model/NodesScaleEffect.h"
#include "game/snake/model/SwallowScaleEffect.h"
#include "game/snake/view/SnakeHead.h"

namespace app::sim {

namespace {

// Names the effect by its dynamic type; an effect of another class is still listed, as "Other" and
// without a place.
FrameRecord::Bulge DescribeBulge(const common::INodesScaleEffect& effect) {
  if (const auto* food = dynamic_cast<const game::snake::model::NodesScaleEffect*>(&effect))
    return {"Food", food->Place()};
  if (const auto* swallow = dynamic_cast<const game::snake::model::SwallowScaleEffect*>(&effect))
    return {"Swallow", swallow->Place()};
  return {"Other", std::nullopt};
}

// Puts `value` into `field`; true when it differs in its bits (so -0 after 0 counts): for
// floats and values made of them.
template <class T>
bool Take(T& field, const T& value) {
  // A NaN that stays the same counts as unchanged here, while == would report a change in every
  // frame.
  if (common::BitwiseEqual(field, value)) return false;
  field = value;
  return true;
}

// The counterpart for values that == compares exactly, such as flags, counts and the trigger name.
template <class T>
bool TakeValue(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// Compares the places only when both bulges have one; two without a place are the same when their
// kinds are.
bool SameBulge(const FrameRecord::Bulge& a, const FrameRecord::Bulge& b) {
  return a.kind == b.kind && a.place.has_value() == b.place.has_value() &&
         (!a.place || common::BitwiseEqual(*a.place, *b.place));
}

// Revisions are unique in the process, so no two records ever share one by chance.
std::uint64_t NextRevision() {
  // The first revision given out is 1, which leaves 0 to mean that a record has none yet. Relaxed
  // order is enough, as only the uniqueness of the number matters.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Returns string literals, which last as long as the program, so a record can keep the bare
// pointer and TakeValue can compare it as one.
const char* TriggerName(common::TriggerType trigger) {
  return trigger == common::TriggerType::Width ? "Width" : "Length";
}

// Bulges and path characters a snake's record has room for from its first frame, so a food
// eaten mid-level, or a swallowed snake's record going and the others moving up a place,
// grows neither the snake's record nor the frame's copy of it.
constexpr std::size_t kKeptBulges = 32;
constexpr std::size_t kKeptPathChars = 128;

// Only adds room and leaves the contents alone; a longer path or a 33rd bulge still fits by
// growing.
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
    // New snakes go to the end, which keeps the order of appearance. The object and its controller
    // have separate handles, so Record can tell a snake that lost its controller from one whose
    // object is gone.
    _seen.push_back({&controller->Object(), controller, {}});
    KeepRecordRoom(_seen.back().last);
  }
}

bool SnakeStateTracker::Describe(const game::snake::control::SnakeController& controller, bool pathKnown,
                                 FrameRecord::Snake& io) {
  bool changed = false;
  if (!pathKnown) {
    // The new path is not compared with the old one, so writing it always counts as a change.
    controller.Object().WritePath(io.name);
    changed = true;
  }
  // A snake may lack a model or a view. Its fields then get neutral values: no nodes, length 0, a
  // scale multiplier of 1 and zero vectors.
  const game::snake::model::SnakeModel* model = controller.Model();
  const bool hasBody = model != nullptr && !model->Nodes().empty();
  // Joined with |= rather than ||, which would stop taking fields after the first one that
  // changed.
  changed |= TakeValue(io.isPlayer, controller.Type() == common::SnakeType::Player);
  changed |= TakeValue(io.alive, !controller.IsBeingDestroyed());
  changed |= TakeValue(io.nodeCount, model != nullptr ? static_cast<std::int64_t>(model->Nodes().size()) : std::int64_t{0});
  changed |= Take(io.length, model != nullptr ? model->Length() : 0.0f);
  changed |= Take(io.nodeScaleMultiplier, model != nullptr ? model->NodeScaleMultiplier() : 1.0f);
  changed |= Take(io.headPosition, controller.GetTransform().Position());
  changed |= Take(io.direction, hasBody ? model->Direction() : common::Vec3::Zero());
  const game::snake::view::SnakeView* view = controller.View();
  const game::snake::view::SnakeHead* head = view != nullptr ? view->Head() : nullptr;
  changed |= Take(io.headScale, head != nullptr ? head->GetTransform().LossyScale() : common::Vec3::Zero());
  changed |= Take(io.headTargetScale, view != nullptr ? view->HeadTargetScale() : common::Vec3::Zero());
  changed |= Take(io.fallSpeed, controller.Movement() != nullptr ? controller.Movement()->FallSpeed() : 0.0f);
  std::optional<const char*> trigger;
  if (model != nullptr)
    if (const auto last = model->LastDeathTrigger()) trigger = TriggerName(*last);
  changed |= TakeValue(io.lastDeathTrigger, trigger);
  // Bulges are matched by position. With 3 stored and 2 in the model, the first two are compared
  // and the resize below drops the third; when an earlier effect ends, the later ones move up and
  // may count as changed.
  std::size_t bulges = 0;
  if (model != nullptr) {
    for (const auto& effect : model->NodeScaleEffects()) {
      const FrameRecord::Bulge bulge = DescribeBulge(*effect);
      if (bulges == io.effects.size()) {
        io.effects.push_back(bulge);
        changed = true;
      } else if (!SameBulge(io.effects[bulges], bulge)) {
        io.effects[bulges] = bulge;
        changed = true;
      }
      ++bulges;
    }
  }
  if (bulges != io.effects.size()) {
    io.effects.resize(bulges);
    changed = true;
  }
  return changed;
}

void SnakeStateTracker::RecordCamera(const engine::core::World& world, FrameRecord& out) {
  // Kept between frames, and searched for again once the handle no longer leads to a blender.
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
  // Has to run before the naming members are updated below: after that PathsUnchanged would be
  // true, and a renamed camera would keep its old path.
  RecordCamera(world, out);
  Discover(world);
  // Asked before the two members move on, so that one answer holds for all snakes of this frame.
  const bool pathsUnchanged = PathsUnchanged(world);
  _namingWorld = &world;
  _namingSeen = world.NamingVersion();
  // Only the object decides: a snake that lost its controller stays as long as its object exists.
  // This comes before the resize, so the list matches the snakes that remain.
  std::erase_if(_seen, [](const Seen& s) { return !s.root; });
  const std::size_t recorded = out.snakes.size();
  out.snakes.resize(_seen.size());
  for (std::size_t i = recorded; i < out.snakes.size(); ++i) KeepRecordRoom(out.snakes[i]);
  for (std::size_t i = 0; i < _seen.size(); ++i) {
    Seen& seen = _seen[i];
    bool changed = false;
    if (const game::snake::control::SnakeController* controller = seen.controller.Get()) {
      // The stored path is good only if it was written before and no name has changed since.
      changed = Describe(*controller, seen.pathWritten && pathsUnchanged, seen.last);
      seen.pathWritten = true;
    } else {
      changed = TakeValue(seen.last.alive, false);
    }
    // The test for 0 gives a revision also to a snake whose controller went away before it was
    // ever described.
    if (changed || seen.last.revision == 0) seen.last.revision = NextRevision();
    // Compared place by place: if snakes with revisions 7 and 9 were listed and the first is
    // dropped, place 0 still holds 7, so 9 is copied there; in the next frame an unchanged snake
    // is skipped.
    if (out.snakes[i].revision != seen.last.revision) out.snakes[i] = seen.last;
  }
}

}  // namespace app::sim
