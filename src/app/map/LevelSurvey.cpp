/*
 * Boots a level in a simulation runner, turns its object tree into plan items, and steps the
 * simulation to record movement. Describer picks items by component and by layer, while BoxItem
 * and Hull reduce boxes to convex outlines in world x and z. Make reads the layout before it steps
 * any further, so outlines show the starting positions, and then watches the moving obstacles in
 * the same runner. A played run gets a fresh runner, so the idle frames spent watching do not eat
 * into it. All results are appended to the one LevelPlan that is passed along.
 */
#include "app/map/LevelSurvey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/sim/SimRunner.h"
#include "common/LayerType.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/paths/PathComponent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshHolder.h"
#include "game/cameras/SwitchCameraTrigger.h"
#include "game/level/CollisionHandler.h"
#include "game/level/LevelController.h"
#include "game/level/ObstacleMoveController.h"
#include "game/level/ObstacleRotationController.h"
#include "game/presentation/GateLabel.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeEnemy.h"
#include "game/snake/model/SnakeModel.h"
#include "game/snake/movement/FallingRotationElement.h"
#include "game/snake/movement/RotationElement.h"

namespace app::map {

namespace {

using engine::core::SceneObject;
using Kind = PlanItem::Kind;

// Frames a level needs to be built: the analytics stand-in starts the game in the first one.
constexpr int kFramesToBuildLevel = 3;
// Serves both as the runner's fixed step and as the divisor that turns seconds into frames; the
// two must agree or watched times would be wrong.
constexpr float kStep = 1.0f / 60.0f;
// A moving obstacle's footprint is taken every this many frames while it is watched.
constexpr int kSweepSampleFrames = 4;

common::Vec2 TopDown(const common::Vec3& p) { return {p.x, p.z}; }

// The cross product of o-a and o-b: positive when the path turns left at a. For (0,0), (1,0),
// (1,1) it is 1; points on one line give 0.
float Turn(const common::Vec2& o, const common::Vec2& a, const common::Vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of a few points (monotone chain), counter-clockwise.
std::vector<common::Vec2> Hull(std::vector<common::Vec2> points) {
  // The chain walk below relies on this order: by x, and by y where x is equal.
  std::sort(points.begin(), points.end(), [](const common::Vec2& a, const common::Vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  if (points.size() < 3) return points;
  // The closing point is stored twice before it is dropped, and twice the input size leaves room
  // for both chains; k is the number of entries in use.
  std::vector<common::Vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // Builds the lower chain from left to right. Popping at zero as well as below it removes
  // duplicates and points in the middle of a straight edge.
  for (const common::Vec2& p : points) {
    while (k >= 2 && Turn(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // Builds the upper chain on the way back. The test's decrement makes the first index size - 2,
  // as the last point already ends the lower chain, and starting lower at k + 1 keeps the pops
  // from eating into that chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  // The walk ends on the point it began with, so the repeated entry is cut off. Points that all
  // lie on one line come out as just their two ends.
  hull.resize(k - 1);
  return hull;
}

// The footprint of a box given in an object's own axes (centre and full size), carried into
// the world by the object's placement.
PlanItem BoxItem(Kind kind, const SceneObject& object, const common::Vec3& centre, const common::Vec3& size) {
  PlanItem item;
  item.kind = kind;
  item.name = object.Path();
  std::vector<common::Vec2> corners;
  // Lower than any expected corner, so the first one replaces it.
  item.top = -1e30f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the side on x, y and z: i = 5 (binary 101) is +x, -y, +z. All
    // eight corners are needed because a tilted object can push any of them to the rim of the
    // footprint.
    const common::Vec3 local{centre.x + ((i & 1) ? 0.5f : -0.5f) * size.x, centre.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                             centre.z + ((i & 4) ? 0.5f : -0.5f) * size.z};
    const common::Vec3 world = object.GetTransform().TransformPoint(local);
    corners.push_back(TopDown(world));
    item.top = std::max(item.top, world.y);
  }
  item.outline = Hull(std::move(corners));
  return item;
}

// A box collider wins over a mesh collider when an object has both. On false, out is left as it
// was, so callers add the item just when this succeeds.
bool ColliderItem(Kind kind, const SceneObject& object, PlanItem& out) {
  if (const auto* box = object.GetComponent<engine::physics::BoxCollider>()) {
    out = BoxItem(kind, object, box->Centre(), box->Size());
    return true;
  }
  // Mesh colliders (ramps) are drawn by the bounds of the mesh their object shows.
  if (object.GetComponent<engine::physics::MeshCollider>() != nullptr) {
    // The bounds are in the mesh's own axes, which is what BoxItem expects; an object without a
    // shown mesh yields no footprint.
    if (const auto* holder = object.GetComponent<engine::render::MeshHolder>(); holder != nullptr && holder->GetMesh()) {
      const engine::render::Bounds& bounds = holder->GetMesh()->GetBounds();
      out = BoxItem(kind, object, bounds.center, bounds.Size());
      return true;
    }
  }
  return false;
}

// Every mesh shown in a subtree, as one footprint (a rotation element's bar and its ends).
bool SubtreeMeshItem(Kind kind, const SceneObject& root, PlanItem& out) {
  std::vector<engine::render::MeshHolder*> holders;
  root.GetComponentsInChildren(holders);
  std::vector<common::Vec2> corners;
  float top = -1e30f;
  for (const engine::render::MeshHolder* holder : holders) {
    if (!holder->GetMesh()) continue;
    // Each part is placed by its own object's transform, not the root's, so parts turned against
    // each other still land correctly. The hull of the parts' hulls equals the hull of all their
    // corners.
    const PlanItem part = BoxItem(kind, holder->Object(), holder->GetMesh()->GetBounds().center,
                                  holder->GetMesh()->GetBounds().Size());
    corners.insert(corners.end(), part.outline.begin(), part.outline.end());
    top = std::max(top, part.top);
  }
  if (corners.empty()) return false;
  out.kind = kind;
  out.name = root.Path();
  out.outline = Hull(std::move(corners));
  out.top = top;
  return true;
}

// A snake as the chain of its nodes, head first.
PlanItem SnakeItem(Kind kind, const game::snake::control::SnakeController& controller) {
  PlanItem item;
  item.kind = kind;
  item.name = controller.Object().Path();
  if (const auto* model = controller.Model()) {
    for (const auto& node : model->Nodes()) item.outline.push_back(TopDown(node.Position));
  }
  // A snake whose model is absent or has no nodes is still shown, as one point at its controller's
  // position.
  if (item.outline.empty()) item.outline.push_back(TopDown(controller.GetTransform().Position()));
  item.top = controller.GetTransform().Position().y;
  return item;
}

// Looks at the ancestors too, because a mover on a parent carries the collider below it along.
bool IsObstacleInMotion(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o->GetComponent<game::level::ObstacleMoveController>() != nullptr ||
        o->GetComponent<game::level::ObstacleRotationController>() != nullptr)
      return true;
  }
  return false;
}

// Walks a level's objects depth first and appends to a plan it holds by reference, so the plan
// must outlive it.
class Describer {
 public:
  explicit Describer(LevelPlan& plan) : _plan(plan) {}

  // The checks are independent, so one object can add several items. An inactive object ends the
  // walk for its whole subtree.
  void Visit(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (const auto* enemy = object.GetComponent<game::snake::control::SnakeEnemy>()) {
      if (const auto* controller = enemy->_snakeController.Get())
        _plan.items.push_back(SnakeItem(enemy->IsTooBig() ? Kind::BigEnemy : Kind::Enemy, *controller));
    }
    if (const auto* path = object.GetComponent<engine::paths::PathComponent>()) {
      std::vector<common::Vec2> points;
      for (const common::Vec3& p : path->Path().Points()) points.push_back(TopDown(p));
      // A path of fewer than two points has no line to draw and is dropped.
      if (points.size() >= 2) _plan.enemyPaths.push_back(std::move(points));
    }
    if (const auto* element = object.GetComponent<game::snake::movement::RotationElement>()) {
      // A falling element is found by the lookup for its base type, so the cast tells the two
      // kinds apart.
      const bool falling = dynamic_cast<const game::snake::movement::FallingRotationElement*>(element) != nullptr;
      PlanItem item;
      if (SubtreeMeshItem(falling ? Kind::FallingElement : Kind::RotationElement, object, item))
        _plan.items.push_back(std::move(item));
    }
    if (const auto* camera = object.GetComponent<game::cameras::SwitchCameraTrigger>()) {
      // The footprint comes from the object that holds the collision relay, which need not be the
      // one holding the camera trigger.
      const auto* relay = camera->_collisionHandler.Get();
      PlanItem item;
      if (relay != nullptr && ColliderItem(Kind::CameraSwitch, relay->Object(), item)) {
        item.label = {"cam " + std::to_string(camera->OnEnterCameraIndex)};
        _plan.items.push_back(std::move(item));
      }
    }
    VisitByLayer(object);
    for (const SceneObject* child : object.Children()) {
      // The snakes are drawn as chains of nodes, not by their hundred body parts.
      if (const auto* controller = child->GetComponent<game::snake::control::SnakeController>();
          controller != nullptr && child->GetComponent<game::snake::control::SnakeEnemy>() == nullptr) {
        // Other snakes reached here get no item and are not descended into; enemy snakes are added
        // through their SnakeEnemy component above.
        if (controller->Type() == common::SnakeType::Player) _plan.items.push_back(SnakeItem(Kind::Player, *controller));
        continue;
      }
      Visit(*child);
    }
  }

  // Adds the volumes that the LevelController refers to rather than ones found by layer. Call it
  // once per plan, since it appends.
  void Finish(const SceneObject& levelRoot) {
    if (const auto* level = levelRoot.GetComponent<game::level::LevelController>()) {
      AddVolume(Kind::DeathVolume, level->deathTrigger.Get());
      AddVolume(Kind::Finish, level->finishTrigger.Get());
    }
  }

 private:
  void VisitByLayer(const SceneObject& object) {
    PlanItem item;
    switch (static_cast<common::LayerType>(object.Layer())) {
      case common::LayerType::Ground:
        if (ColliderItem(Kind::Road, object, item)) _plan.items.push_back(std::move(item));
        break;
      case common::LayerType::Food:
        if (ColliderItem(Kind::Food, object, item)) _plan.items.push_back(std::move(item));
        break;
      case common::LayerType::InteractiveItems: {
        // A gate is drawn as good unless one of its effects takes something away, as the
        // game colours its label lines.
        const std::vector<game::presentation::GateLabelLine> lines = game::presentation::GateLabelLines(object);
        const bool good = std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line.helps; });
        // The all_of test is true for an empty list, so the check for lines is what keeps objects
        // without gate effects off the map.
        if (!lines.empty() && ColliderItem(good ? Kind::GoodGate : Kind::BadGate, object, item)) {
          for (const auto& line : lines) item.label.push_back(line.text);
          _plan.items.push_back(std::move(item));
        }
        break;
      }
      case common::LayerType::Obstacles:
        if (ColliderItem(Kind::Obstacle, object, item)) _plan.items.push_back(std::move(item));
        break;
      default:
        break;
    }
  }

  void AddVolume(Kind kind, const game::level::CollisionHandler* relay) {
    PlanItem item;
    if (relay != nullptr && ColliderItem(kind, relay->Object(), item)) _plan.items.push_back(std::move(item));
  }

  LevelPlan& _plan;
};

// Null until the level has been built, which BootLevel uses as its sign of readiness.
const SceneObject* FindLevelRoot(const engine::core::World& world) {
  const auto* level = world.FindComponent<game::level::LevelController>();
  return level != nullptr ? &level->Object() : nullptr;
}

const game::snake::control::SnakeController* FindPlayer(const engine::core::World& world) {
  std::vector<game::snake::control::SnakeController*> controllers;
  world.FindComponents(controllers);
  // Skips a snake that is on its way out, so a replacement is not mistaken for the old one; null
  // when there is no player.
  for (const auto* controller : controllers)
    if (controller->Type() == common::SnakeType::Player && !controller->IsBeingDestroyed()) return controller;
  return nullptr;
}

bool BootLevel(app::sim::SimRunner& runner, std::string& error) {
  if (!runner.Boot()) {
    error = runner.LoadError();
    return false;
  }
  // Stops at the first frame that has a level root, and steps none if booting already produced
  // one.
  for (int i = 0; i < kFramesToBuildLevel && FindLevelRoot(runner.World()) == nullptr; ++i) runner.StepFrame();
  if (FindLevelRoot(runner.World()) == nullptr) {
    error = "no level was started (the scene has no LevelController after " + std::to_string(kFramesToBuildLevel) +
            " frames)";
    // Adds the errors the runner collected, as they may tell why no level appeared.
    for (const std::string& line : runner.Summary().errors) error += "\n  " + line;
    return false;
  }
  return true;
}

// Shared by both runners in Make, so the layout and the run use the same content, level and step.
app::sim::SimOptions RunnerOptions(const LevelSurvey::Options& options) {
  app::sim::SimOptions sim;
  sim.contentDirectory = options.contentDirectory;
  sim.startLevelIndex = options.levelIndex;
  sim.fixedStep = kStep;
  return sim;
}

// Where the moving obstacles go while nobody plays: the level runs idle for a few seconds.
void WatchObstacles(app::sim::SimRunner& runner, const SceneObject& levelRoot, float seconds, LevelPlan& plan) {
  std::vector<engine::physics::BoxCollider*> boxes;
  levelRoot.GetComponentsInChildren(boxes);
  // Handles rather than raw pointers, because an obstacle may be destroyed while the level is
  // stepped; Get then gives null and the box is skipped.
  std::vector<engine::core::Handle<engine::physics::BoxCollider>> moving;
  for (engine::physics::BoxCollider* box : boxes)
    if (box->Object().Layer() == static_cast<int>(common::LayerType::Obstacles) && IsObstacleInMotion(box->Object()))
      moving.emplace_back(box);
  if (moving.empty()) return;
  // Rounds up to whole frames: 6 seconds make 360, and sampling frames 0, 4, 8 and so on up to 356
  // gives up to 90 footprints per obstacle.
  const int frames = static_cast<int>(std::ceil(seconds / kStep));
  for (int frame = 0; frame < frames; ++frame) {
    runner.StepFrame();
    if (frame % kSweepSampleFrames != 0) continue;
    for (const auto& handle : moving)
      if (const auto* box = handle.Get(); box != nullptr && box->Object().ActiveInHierarchy())
        plan.items.push_back(BoxItem(Kind::ObstacleSweep, box->Object(), box->Centre(), box->Size()));
  }
}

std::string SignedCount(float change) {
  char text[16];
  std::snprintf(text, sizeof text, "%+d", static_cast<int>(std::lround(change)));
  return text;
}

// Follows the player's head through a run until the level ends or time runs out.
void FollowRun(app::sim::SimRunner& runner, float seconds, PlanTrack& track) {
  const int frames = static_cast<int>(std::ceil(seconds / kStep));
  // Completions are compared with this count, so one recorded before the run does not end it.
  const std::size_t completedBefore = runner.Summary().levelsCompleted.size();
  std::size_t lastNodes = 0;
  common::Vec2 lastPosition;
  bool started = false;
  for (int frame = 0; frame < frames; ++frame) {
    runner.StepFrame();
    const auto summary = runner.Summary();
    const auto* player = FindPlayer(runner.World());
    if (player != nullptr) {
      const common::Vec2 position = TopDown(player->GetTransform().Position());
      const std::size_t nodes = player->Model() != nullptr ? player->Model()->Nodes().size() : 0;
      // The frame has already been stepped, so the first point is at 1/60 second rather than zero.
      track.points.push_back({position, static_cast<float>(frame + 1) * kStep});
      // The first sighting sets the baseline without a mark, or the starting length would show as
      // a gain. The counts are unsigned, so they are converted before subtracting: 5 nodes after 8
      // give "-3", not a huge number.
      if (started && nodes != lastNodes)
        track.marks.push_back({position, SignedCount(static_cast<float>(nodes) - static_cast<float>(lastNodes))});
      lastNodes = nodes;
      lastPosition = position;
      started = true;
    }
    if (summary.levelsCompleted.size() > completedBefore) {
      // Uses the last known position because the player may already be gone in the frame that
      // completes the level.
      track.marks.push_back({lastPosition, summary.levelsCompleted.back().won ? "won" : "lost"});
      return;
    }
  }
}

}  // namespace

// With no outline points to measure it returns false and leaves both outputs untouched. Sweep
// footprints count, but enemy paths and the track do not.
bool LevelPlan::Extent(common::Vec2& outMin, common::Vec2& outMax) const {
  bool any = false;
  for (const PlanItem& item : items) {
    if (item.kind == PlanItem::Kind::DeathVolume) continue;
    for (const common::Vec2& p : item.outline) {
      if (!any) {
        // The first point seeds both corners, so no artificial starting box can widen the result.
        outMin = outMax = p;
        any = true;
      }
      outMin = {std::min(outMin.x, p.x), std::min(outMin.y, p.y)};
      outMax = {std::max(outMax.x, p.x), std::max(outMax.y, p.y)};
    }
  }
  return any;
}

// Sets the name but appends the items and paths, so a plan used before must be cleared first, as
// Make does.
void LevelSurvey::Describe(const SceneObject& levelRoot, LevelPlan& outPlan) {
  outPlan.levelName = levelRoot.Name();
  Describer describer(outPlan);
  describer.Visit(levelRoot);
  describer.Finish(levelRoot);
}

bool LevelSurvey::Make(const Options& options, LevelPlan& outPlan, std::string& error) {
  outPlan = LevelPlan{};
  outPlan.levelIndex = options.levelIndex;
  {
    // The block destroys this runner before the second one is created; levelRoot refers into its
    // world and must not be used beyond it.
    app::sim::SimRunner runner(RunnerOptions(options));
    if (!BootLevel(runner, error)) return false;
    const SceneObject& levelRoot = *FindLevelRoot(runner.World());
    // Has to come before WatchObstacles, whose stepping moves the obstacles and lets the rest of
    // the level run on.
    Describe(levelRoot, outPlan);
    WatchObstacles(runner, levelRoot, options.sweepSeconds, outPlan);
  }
  // Without a run file or autopilot the track stays empty and the plan is complete.
  if (options.runFile.empty() && !options.autopilot) return true;

  app::sim::SimOptions runOptions = RunnerOptions(options);
  runOptions.inputFile = options.runFile;
  runOptions.autopilot = options.autopilot;
  app::sim::SimRunner runner(runOptions);
  if (!runner.Boot()) {
    error = runner.LoadError();
    return false;
  }
  // The second runner is booted but not stepped until here, so the frames that build the level
  // count towards runSeconds. FollowRun adds no points until a player exists.
  FollowRun(runner, options.runSeconds, outPlan.track);
  return true;
}

}  // namespace app::map
