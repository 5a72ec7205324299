/*
 * Turns the scale triggers on a gate's object into short signed texts, and judges the gate by the
 * sign of the same values. Both share HeadChange, so text and verdict agree about the head.
 */
#include "app/map/GateLabel.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/HeadScaleTrigger.h"

namespace app::map {

namespace {

// Keeps two significant digits and always writes the sign: 0.3 gives "+0.3", while 150 gives
// "+1.5e+02".
std::string Signed(float value) {
  char text[24];
  std::snprintf(text, sizeof text, "%+.2g", static_cast<double>(value));
  return text;
}

// Reduces a per-axis multiplier to its mean, so opposite axes can cancel: (0.3, -0.3, 0) gives 0
// and no line.
float HeadChange(const game::level::HeadScaleTrigger& head) {
  if (head._shouldScaleProportionally) return head._proportionalScaler;
  return (head._scaleMultiplier.x + head._scaleMultiplier.y + head._scaleMultiplier.z) / 3.0f;
}

}  // namespace

std::vector<std::string> GateLabel::Lines(const engine::core::SceneObject& gate) {
  std::vector<std::string> lines;
  std::vector<game::level::BodyScaleTrigger*> bodies;
  gate.GetComponents(bodies);
  for (const auto* body : bodies) {
    // std::to_string writes a minus itself, so just the plus is added.
    if (body->Settings().Length != 0) lines.push_back((body->Settings().Length > 0 ? "+" : "") + std::to_string(body->Settings().Length));
    if (body->Settings().Width != 0.0f) lines.push_back("w" + Signed(body->Settings().Width));
  }
  std::vector<game::level::HeadScaleTrigger*> heads;
  gate.GetComponents(heads);
  for (const auto* head : heads)
    if (const float change = HeadChange(*head); change != 0.0f) lines.push_back("h" + Signed(change));
  return lines;
}

bool GateLabel::IsGood(const engine::core::SceneObject& gate) {
  std::vector<game::level::BodyScaleTrigger*> bodies;
  gate.GetComponents(bodies);
  for (const auto* body : bodies)
    if (body->Settings().Length < 0 || body->Settings().Width < 0.0f) return false;
  std::vector<game::level::HeadScaleTrigger*> heads;
  gate.GetComponents(heads);
  for (const auto* head : heads)
    if (HeadChange(*head) < 0.0f) return false;
  // A gate without scale triggers also ends here and counts as good.
  return true;
}

}  // namespace app::map
