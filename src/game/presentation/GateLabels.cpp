/*
 * Stores the label lines of the world's gates once, then sets them as world text in front of each
 * gate's plate whenever Build is called. Gather keeps handles to gate and plate with the plate's
 * scale at that moment; Place compares the present scale with it, so a label shrinks along with
 * its plate.
 */
#include "game/presentation/GateLabels.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/WorldText.h"
#include "game/level/TriggersSequence.h"

namespace game::presentation {

namespace {

constexpr const char* kPlateName = "Panel";
// The label stands this far in front of the plate, on the side the snake comes from.
constexpr float kInFront = 0.12f;
constexpr float kOutline = 0.06f;
const engine::render::Color kGood{0.92f, 1.0f, 0.92f, 1.0f};
const engine::render::Color kBad{1.0f, 0.9f, 0.88f, 1.0f};

}  // namespace

void GateLabels::Gather(const engine::core::World& world) {
  _labels.clear();
  std::vector<level::TriggersSequence*> gates;
  world.FindComponents(gates);
  for (level::TriggersSequence* sequence : gates) {
    engine::core::SceneObject& gate = sequence->Object();
    Label label;
    label.lines = GateLabelLines(gate);
    if (label.lines.empty()) continue;
    engine::core::SceneObject* plate = gate.FindChild(kPlateName);
    label.gate = &gate;
    // A gate without a child of that name carries the label itself.
    label.plate = plate != nullptr ? plate : &gate;
    label.plateScale = label.plate->GetTransform().LocalScale();
    _labels.push_back(std::move(label));
  }
}

bool GateLabels::Place(const Label& label, Placement& out) {
  const engine::core::SceneObject* plate = label.plate.Get();
  if (plate == nullptr || label.gate.Get() == nullptr || !plate->ActiveInHierarchy()) return false;
  const engine::core::Transform& t = plate->GetTransform();
  // The floor keeps the division away from zero. A plate gone from 2 to 1 gives size 0.5; growth
  // past the start is held at 1.
  const float start = std::max(label.plateScale.y, 1e-4f);
  out.size = std::clamp(t.LocalScale().y / start, 0.0f, 1.0f);
  if (out.size <= 0.01f) return false;
  out.right = t.Right();
  out.up = t.Up();
  out.centre = t.Position() - t.Forward() * kInFront;
  return true;
}

void GateLabels::Build(const engine::render::FontAtlas& font, std::vector<engine::render::SpriteVertex>& out) const {
  out.clear();
  constexpr std::size_t kMostLines = 4;
  engine::render::WorldText::Line lines[kMostLines];
  for (const Label& label : _labels) {
    Placement place;
    if (!Place(label, place)) continue;
    // Lines past the fourth are left out. Three lines get two thirds of the usual height each and
    // four get half, so the block stays as tall as two.
    const std::size_t count = std::min(label.lines.size(), kMostLines);
    for (std::size_t i = 0; i < count; ++i)
      lines[i] = {label.lines[i].text, label.lines[i].helps ? kGood : kBad};
    engine::render::WorldText::Placement text;
    text.centre = place.centre;
    text.right = place.right;
    text.up = place.up;
    // Several lines share the plate's height.
    text.lineHeight = kLineHeight * place.size * (count > 2 ? 2.0f / static_cast<float>(count) : 1.0f);
    text.outline = kOutline;
    engine::render::WorldText::Append(font, std::span(lines, count), text, out);
  }
}

}  // namespace game::presentation
