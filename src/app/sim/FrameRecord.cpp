/*
 * Turns one frame's record into JSON. ToJson joins the frame number and time with what CameraJson
 * and SnakesJson build, and either part can also be had alone. Optional values that are not set
 * become null, so their keys are still present.
 */
#include "app/sim/FrameRecord.h"

namespace app::sim {

namespace {

nlohmann::json VecJson(const common::Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The count is taken from the record and not from the local array, so moving that array into the
// result cannot change it. The revision is left out: it is bookkeeping for the state hash.
nlohmann::json SnakeJson(const FrameRecord::Snake& snake) {
  nlohmann::json effects = nlohmann::json::array();
  for (const FrameRecord::Bulge& bulge : snake.effects)
    effects.push_back({{"kind", bulge.kind}, {"place", bulge.place ? nlohmann::json(*bulge.place) : nlohmann::json()}});
  return {
      {"name", snake.name},
      {"type", snake.isPlayer ? "Player" : "Enemy"},
      {"alive", snake.alive},
      {"nodeCount", snake.nodeCount},
      {"length", snake.length},
      {"nodeScaleMultiplier", snake.nodeScaleMultiplier},
      {"headPosition", VecJson(snake.headPosition)},
      {"direction", VecJson(snake.direction)},
      {"headScale", VecJson(snake.headScale)},
      {"headTargetScale", VecJson(snake.headTargetScale)},
      {"fallSpeed", snake.fallSpeed},
      {"lastDeathTrigger", snake.lastDeathTrigger ? nlohmann::json(*snake.lastDeathTrigger) : nlohmann::json()},
      {"effectCount", snake.effects.size()},
      {"effects", std::move(effects)},
  };
}

}  // namespace

nlohmann::json FrameRecord::SnakesJson() const {
  nlohmann::json out = nlohmann::json::array();
  for (const Snake& snake : snakes) out.push_back(SnakeJson(snake));
  return out;
}

nlohmann::json FrameRecord::CameraJson() const {
  // A scene without a camera blender gives null here, not an object of zeros.
  if (!camera) return nullptr;
  // Written as x, y, z, w, with the scalar part last; a reader must keep that order.
  const common::Quat& q = camera->rotation;
  return {
      {"live", camera->live ? nlohmann::json(*camera->live) : nlohmann::json()},
      {"position", VecJson(camera->position)},
      {"rotation", nlohmann::json::array({q.x, q.y, q.z, q.w})},
      {"fieldOfView", camera->fieldOfView},
  };
}

nlohmann::json FrameRecord::ToJson() const {
  return {{"frame", frame}, {"time", time}, {"camera", CameraJson()}, {"snakes", SnakesJson()}};
}

}  // namespace app::sim
