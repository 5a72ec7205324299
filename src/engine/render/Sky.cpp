/*
 * Keeps a sky listed in its world's VisibilitySystem from being switched on until switched off.
 */
#include "engine/render/Sky.h"

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/ColorCodec.h"
#include "engine/render/VisibilitySystem.h"

namespace engine::render {

void Sky::DescribeFields(assets::FieldList<Sky>& f) { f.Field("color", &Sky::_color); }

void Sky::OnSwitchedOn() { GetWorld().System<VisibilitySystem>().AddSky(*this); }

// FindSystem may give null, and then there is no list to leave.
void Sky::OnSwitchedOff() {
  if (VisibilitySystem* system = GetWorld().FindSystem<VisibilitySystem>()) system->RemoveSky(*this);
}

}  // namespace engine::render
