#include "engine/render/Material.h"

#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/render/ColorCodec.h"

namespace engine::render {

namespace {

// A texture is found by its resource path, so the path must not reach outside content/.
bool IsResourcePath(std::string_view path) {
  if (path.empty()) return true;
  if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

struct TexturePathCodec {
  static void Read(const assets::Json& in, std::string& out, assets::ReadContext& context) {
    std::string path;
    assets::FieldCodec<std::string>::Read(in, path, context);
    if (!in.is_string()) return;
    if (!IsResourcePath(path)) {
      context.Fail("the texture \"" + path + "\" is not a resource path inside content/ (such as \"Textures/Snake\")");
      return;
    }
    out = path;
  }
  static assets::Json Write(const std::string& value, assets::WriteContext&) { return value; }
  static void Copy(std::string& target, const std::string& source, assets::CopyContext&) { target = source; }
};

}  // namespace

void Material::DescribeFields(assets::FieldList<Material>& f) {
  f.Field("color", &Material::color)
      .FieldWith<TexturePathCodec>("texture", &Material::texture)
      .Field("tiling", &Material::tiling);
}

}  // namespace engine::render
