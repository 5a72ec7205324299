/*
 * Fills an RGBA byte buffer from a single colour, a JSON pattern description or an image file.
 * FromPattern checks the fields first, picks a function through FindPattern, then calls it once
 * per pixel and stores the result with Put. The pattern and file readers return false with a
 * message on bad input, and change the output image only after that input has been accepted.
 */
#include "render/TextureImage.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace render {

namespace {

// Bounds both sides and the count; the largest pattern takes 4096 * 4096 * 4 bytes, which is 64
// MiB.
constexpr int kMaxSide = 4096;

// Clamping first keeps the rounded result within a byte: 0.5 gives 127.5 and rounds to 128, while
// 1.7 gives 255.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Does no bounds check, so pixels must already be sized and x and y must lie inside the image. At
// width 16, pixel (3, 2) starts at byte (2 * 16 + 3) * 4 = 140.
void Put(TextureImage& image, int x, int y, const engine::render::Color& c) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(x)) * 4;
  image.pixels[at] = ToByte(c.r);
  image.pixels[at + 1] = ToByte(c.g);
  image.pixels[at + 2] = ToByte(c.b);
  image.pixels[at + 3] = ToByte(c.a);
}

bool ReadColor(const nlohmann::json& in, engine::render::Color& out) {
  if (!in.is_array() || (in.size() != 3 && in.size() != 4)) return false;
  // Alpha stays 1 when three numbers are given. Values outside 0 to 1 are accepted here and
  // clamped later by ToByte.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number()) return false;
    channels[i] = in[i].get<float>();
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool ReadInt(const nlohmann::json& description, const char* key, int fallback, int min, int max, int& out,
             std::string& jsonPath, std::string& problem) {
  out = fallback;
  if (!description.contains(key)) return true;
  const nlohmann::json& value = description[key];
  // A value written as 64.0 is refused because it is not a JSON integer. The range is compared as
  // long long, before the value is narrowed to int.
  if (!value.is_number_integer() || value.get<long long>() < min || value.get<long long>() > max) {
    jsonPath = std::string("/") + key;
    problem = "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
              ", found " + value.dump();
    return false;
  }
  out = value.get<int>();
  return true;
}

using Pattern = engine::render::Color (*)(const std::vector<engine::render::Color>&, float u, float v, int count,
                                          bool alongU);

engine::render::Color SolidAt(const std::vector<engine::render::Color>& colors, float, float, int, bool) {
  return colors.front();
}

engine::render::Color StripesAt(const std::vector<engine::render::Color>& colors, float u, float v, int count,
                                bool alongU) {
  const float t = alongU ? u : v;
  // With count 8 and v = 0.99, t * 8 is 7.92, so the band is 7; with two colours 7 % 2 picks the
  // second. The list must not be empty, or the modulo would divide by zero.
  const auto band = static_cast<std::size_t>(std::floor(t * static_cast<float>(count)));
  return colors[band % colors.size()];
}

engine::render::Color CheckerAt(const std::vector<engine::render::Color>& colors, float u, float v, int count,
                                bool) {
  // Column plus row changes by one between neighbouring cells, so two colours alternate. With
  // count 4, u = 0.3 and v = 0.6 give 1 + 2 = 3, the second of two colours.
  const auto cell = static_cast<std::size_t>(std::floor(u * static_cast<float>(count)) +
                                             std::floor(v * static_cast<float>(count)));
  return colors[cell % colors.size()];
}

engine::render::Color ScalesAt(const std::vector<engine::render::Color>& colors, float u, float v, int count,
                               bool) {
  // Rows of half-disc scales along v, every other row shifted by half a scale.
  const float rows = static_cast<float>(count);
  const float row = std::floor(v * rows);
  const float shift = std::fmod(row, 2.0f) * 0.5f;
  // cu runs from -0.5 to 0.5 across a scale and cv from 0 to 1 up its row. With count 4 and u = v
  // = 0.3, the row is 1 and the shift 0.5, so cu and cv are both 0.2; the distance 0.28 falls
  // inside.
  const float cu = std::fmod(u * rows + shift, 1.0f) - 0.5f;
  const float cv = v * rows - row;
  const float distance = std::sqrt(cu * cu + cv * cv);
  const engine::render::Color& rim = colors.front();
  const engine::render::Color& inner = colors.size() > 1 ? colors[1] : colors.front();
  return distance <= 0.42f ? inner : rim;
}

bool FindPattern(const std::string& name, Pattern& out) {
  if (name == "solid") out = &SolidAt;
  else if (name == "stripes") out = &StripesAt;
  else if (name == "checker") out = &CheckerAt;
  else if (name == "scales") out = &ScalesAt;
  else return false;
  return true;
}

}  // namespace

TextureImage TextureImage::Solid(const engine::render::Color& color) {
  TextureImage image;
  image.width = 1;
  image.height = 1;
  image.pixels.assign(4, 0);
  Put(image, 0, 0, color);
  return image;
}

bool TextureImage::FromPattern(const nlohmann::json& description, TextureImage& out, std::string& jsonPath,
                               std::string& problem) {
  if (!description.is_object()) {
    problem = "expected an object describing the texture, found " + description.dump();
    return false;
  }
  Pattern pattern = nullptr;
  // value() throws on anything but an object, so the object check has to come first. A missing
  // pattern becomes null and is reported as that.
  const nlohmann::json name = description.value("pattern", nlohmann::json());
  if (!name.is_string() || !FindPattern(name.get<std::string>(), pattern)) {
    jsonPath = "/pattern";
    problem = "expected \"solid\", \"stripes\", \"checker\" or \"scales\", found " + name.dump();
    return false;
  }
  int width = 0, height = 0, count = 0;
  if (!ReadInt(description, "width", 64, 1, kMaxSide, width, jsonPath, problem) ||
      !ReadInt(description, "height", 64, 1, kMaxSide, height, jsonPath, problem) ||
      !ReadInt(description, "count", 8, 1, kMaxSide, count, jsonPath, problem))
    return false;

  const std::string axis = description.value("axis", std::string("v"));
  if (axis != "u" && axis != "v") {
    jsonPath = "/axis";
    problem = "expected \"u\" or \"v\", found \"" + axis + "\"";
    return false;
  }

  std::vector<engine::render::Color> colors;
  const nlohmann::json list = description.value("colors", nlohmann::json::array({{1, 1, 1}}));
  if (!list.is_array() || list.empty()) {
    jsonPath = "/colors";
    problem = "expected a list of colours [r, g, b] or [r, g, b, a], found " + list.dump();
    return false;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    engine::render::Color color;
    if (!ReadColor(list[i], color)) {
      jsonPath = "/colors/" + std::to_string(i);
      problem = "expected a colour [r, g, b] or [r, g, b, a] of numbers, found " + list[i].dump();
      return false;
    }
    colors.push_back(color);
  }

  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows run from the top of the image, where v is 1.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      // Sampling at pixel centres keeps u and v strictly between 0 and 1, so no band or cell index
      // reaches count. A height of 4 gives v = 0.875, 0.625, 0.375 and 0.125.
      const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      Put(out, x, y, pattern(colors, u, v, count, axis == "u"));
    }
  return true;
}

bool TextureImage::FromImageFile(const std::string& file, TextureImage& out, std::string& problem) {
  int width = 0, height = 0, channels = 0;
  // The last argument makes stb deliver four channels whatever the file holds, which is why the
  // size below uses 4 and not the reported channels.
  stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (data == nullptr) {
    const char* reason = stbi_failure_reason();
    problem = std::string("the image cannot be read (") + (reason != nullptr ? reason : "unknown reason") + ")";
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

// Reverses Put up to byte rounding: 0.5 stored as 128 comes back as about 0.502. The caller must
// keep x and y inside the image.
engine::render::Color TextureImage::PixelAt(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) * 4;
  return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
}

}  // namespace render
