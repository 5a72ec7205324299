/*
 * Ties each field name used in effect data to the ParticleEffect member that holds its value, so a
 * member added to the struct also needs a line here to be described.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/assets/Reflection.h"
#include "engine/render/ColorCodec.h"

namespace engine::render {

void ParticleEffect::DescribeFields(assets::FieldList<ParticleEffect>& f) {
  f.Field("count", &ParticleEffect::count)
      .Field("colors", &ParticleEffect::colors)
      .Field("speed", &ParticleEffect::speed)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("size", &ParticleEffect::size)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("spread", &ParticleEffect::spread)
      .Field("drag", &ParticleEffect::drag);
}

}  // namespace engine::render
