#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/render/Color.h"

namespace engine::assets {

// A colour in data files: [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" /
// "#RRGGBBAA". Alpha defaults to 1.
template <>
struct FieldCodec<render::Color> {
  static void Read(const Json& in, render::Color& out, ReadContext& context);
  static Json Write(const render::Color& value, WriteContext&);
  static void Copy(render::Color& target, const render::Color& source, CopyContext&) { target = source; }
};

}  // namespace engine::assets
