/*
 * Turns a gate's triggers into short signed texts, each flagged as helping or not. GateLabelLines
 * walks the components and hands each body or head trigger to its own function; both leave out
 * zero amounts, and other components add nothing.
 */
#include "game/presentation/GateLabel.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/HeadScaleTrigger.h"

namespace game::presentation {

namespace {

// Appended rather than "+" + string: g++ 12 warns (-Wrestrict) on that form in release builds.
std::string SignedCount(int count) {
  // A negative number brings its own minus, so only positive counts need a sign: 10 gives "+10",
  // -5 gives "-5".
  std::string text = count > 0 ? "+" : "";
  return text.append(std::to_string(count));
}

// A multiplier step as whole percent, with one decimal only where whole percent would read 0.
std::string SignedPercent(float amount) {
  // 0.3 gives "+30%"; 0.004 is 0.4 percent, which rounds to 0 and is therefore written "+0.4%".
  const float percent = amount * 100.0f;
  char text[32];
  if (std::lround(percent) == 0)
    std::snprintf(text, sizeof text, "%+.1f%%", static_cast<double>(percent));
  else
    std::snprintf(text, sizeof text, "%+ld%%", std::lround(percent));
  return text;
}

}  // namespace

std::vector<GateLabelLine> BodyTriggerLabelLines(const level::ScaleSettings& scale) {
  std::vector<GateLabelLine> lines;
  if (scale.Length != 0) lines.push_back({SignedCount(scale.Length), scale.Length > 0});
  if (scale.Width != 0.0f) lines.push_back({std::string(WIDTH_SIGN) + " " + SignedPercent(scale.Width), scale.Width > 0.0f});
  return lines;
}

float HeadScaleAmount(const level::HeadScaleTrigger& trigger) {
  if (trigger._shouldScaleProportionally) return trigger._proportionalScaler;
  const common::Vec3& v = trigger._scaleMultiplier;
  // Axes of 0.6, 0.6 and 0.3 give 0.5, shown as +50%.
  return (v.x + v.y + v.z) / 3.0f;
}

std::vector<GateLabelLine> HeadTriggerLabelLines(const level::HeadScaleTrigger& trigger) {
  const float amount = HeadScaleAmount(trigger);
  if (amount == 0.0f) return {};
  // A bigger head swallows bigger enemies.
  return {{std::string(HEAD_SIGN) + " " + SignedPercent(amount), amount > 0.0f}};
}

std::vector<GateLabelLine> GateLabelLines(const engine::core::SceneObject& gate) {
  std::vector<GateLabelLine> lines;
  for (const auto& component : gate.Components()) {
    std::vector<GateLabelLine> more;
    if (const auto* body = dynamic_cast<const level::BodyScaleTrigger*>(component.get()))
      more = BodyTriggerLabelLines(body->Settings());
    else if (const auto* head = dynamic_cast<const level::HeadScaleTrigger*>(component.get()))
      more = HeadTriggerLabelLines(*head);
    // Appending in component order keeps a body trigger's length and width lines next to each
    // other.
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

}  // namespace game::presentation
