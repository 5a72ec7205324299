#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Quat.h"
#include "common/Vec3.h"

namespace app::sim {

// What the runner reports of one frame, read at its end (after every step of the frame, before
// what was destroyed in it goes away): the live camera and every snake. The trace writes it
// line by line, the summary's `snakes` are the last frame's, and the state hash is made from
// it, so all three always cover the same fields.
struct FrameRecord {
  struct Bulge {
    const char* kind = "";  // "Food" or "Swallow"; "Other" for an effect the runner does not know
    std::optional<float> place;  // its centre along the body, 0 head, 1 tail; none for "Other"
  };

  struct Snake {
    std::string name;  // the snake's object path, so two enemies of one name are told apart
    bool isPlayer = true;
    bool alive = true;  // false from the frame in which its controller was destroyed
    std::int64_t nodeCount = 0;
    float length = 0.0f;
    float nodeScaleMultiplier = 1.0f;
    common::Vec3 headPosition;
    common::Vec3 direction;
    common::Vec3 headScale;
    common::Vec3 headTargetScale;
    float fallSpeed = 0.0f;
    std::optional<const char*> lastDeathTrigger;  // "Width" or "Length"
    std::vector<Bulge> effects;
    // Set by the tracker that fills the record: two records of a run with the same nonzero
    // revision hold the same fields, so the state hash takes the second without comparing
    // them. A record made or changed by other code must carry 0, which says nothing.
    std::uint64_t revision = 0;
  };

  struct Camera {
    std::optional<std::string> live;  // the live virtual camera's object path
    common::Vec3 position;
    common::Quat rotation;
    float fieldOfView = 0.0f;
  };

  std::int64_t frame = 0;
  double time = 0.0;
  std::optional<Camera> camera;  // none in a scene without a camera blender
  std::vector<Snake> snakes;

  nlohmann::json SnakesJson() const;
  nlohmann::json CameraJson() const;
  // {"frame", "time", "camera", "snakes"}: one line of the trace.
  nlohmann::json ToJson() const;
};

}  // namespace app::sim
