/*
 * Describes a material's fields for reading, writing and copying, routing the texture path through
 * a codec that checks it on reading, before it is stored.
 */
#include "engine/render/Material.h"

#include "engine/assets/ContentPath.h"
#include "engine/assets/Reflection.h"
#include "engine/render/ColorCodec.h"

namespace engine::render {

namespace {

struct TexturePathCodec {
  static void Read(const assets::Json& in, std::string& out, assets::ReadContext& context) {
    std::string path;
    assets::FieldCodec<std::string>::Read(in, path, context);
    // A non-string leaves `out` as it was, as does a path rejected below.
    if (!in.is_string()) return;
    // The renderer finds the image by this path, so it must stay inside content/.
    if (const std::string problem = assets::ContentPath::ProblemWith(path); !path.empty() && !problem.empty()) {
      context.Fail(problem);
      return;
    }
    // An empty path gets here whatever ProblemWith says of it, since empty means no texture.
    out = path;
  }
  static assets::Json Write(const std::string& value, assets::WriteContext&) { return value; }
  static void Copy(std::string& target, const std::string& source, assets::CopyContext&) { target = source; }
};

}  // namespace

void Material::DescribeFields(assets::FieldList<Material>& f) {
  // Only `texture` needs its own codec; the others use the default for their type.
  f.Field("color", &Material::color)
      .FieldWith<TexturePathCodec>("texture", &Material::texture)
      .Field("tiling", &Material::tiling);
}

}  // namespace engine::render
