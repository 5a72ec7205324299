#pragma once

#include <string>
#include <vector>

#include "common/Vec3.h"

namespace engine::core {
class SceneObject;
}
namespace game::level {
struct ScaleSettings;
class HeadScaleTrigger;
}  // namespace game::level

namespace game::presentation {

// One line of a gate's label: what one of its triggers does, and whether that helps the
// player (drawn in the good or the bad colour).
struct GateLabelLine {
  std::string text;  // UTF-8: "+10", "-5", "↔ +30%", "◉ +50%"
  bool helps = true;

  bool operator==(const GateLabelLine&) const = default;
};

// Width and head amounts are shown as percent of the starting size, since both are added to
// a multiplier that starts at 1.
inline constexpr const char* WIDTH_SIGN = "\u2194";  // ↔
inline constexpr const char* HEAD_SIGN = "\u25C9";   // ◉

// The lines for everything a gate does, worked out from the same trigger values it applies,
// one line per effect in component order: a body trigger gives its length line then its
// width line (each only when non-zero), a head trigger gives its head line. A gate with no
// trigger, or whose triggers do nothing, has no lines. Read the gate before it fires: a
// trigger run with delay divides its own values.
std::vector<GateLabelLine> GateLabelLines(const engine::core::SceneObject& gate);

// The same lines for one body trigger's settings and one head trigger.
std::vector<GateLabelLine> BodyTriggerLabelLines(const level::ScaleSettings& scale);
std::vector<GateLabelLine> HeadTriggerLabelLines(const level::HeadScaleTrigger& trigger);

// The amount a head trigger adds to the head's scale, as one number: the proportional
// amount, or the mean of the three axes.
float HeadScaleAmount(const level::HeadScaleTrigger& trigger);

}  // namespace game::presentation
