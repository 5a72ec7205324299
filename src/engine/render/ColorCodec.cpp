/*
 * Converts colours between JSON and render::Color. Read takes a hex string or an array of three or
 * four numbers, gathers the channels in a local array and assigns the target once all have passed,
 * so a failed read leaves it unchanged. Write gives an array of four numbers, whichever form was
 * read.
 */
#include "engine/render/ColorCodec.h"

#include <array>
#include <cctype>

namespace engine::assets {

namespace {

bool ReadHex(const std::string& text, render::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    // Checking both digits first matters because std::stoi would accept text such as "+5" or stop
    // early at "5g".
    if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
      return false;
    // Two digits make one channel: "80" is 128, and 128 / 255 is about 0.502.
    channels[c] = static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

void FieldCodec<render::Color>::Read(const Json& in, render::Color& out, ReadContext& context) {
  if (in.is_string()) {
    if (!ReadHex(in.get<std::string>(), out))
      context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + DescribeJson(in));
    return;
  }
  if (!in.is_array() || (in.size() != 3 && in.size() != 4)) {
    context.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", found " + DescribeJson(in));
    return;
  }
  std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto at = context.At(i);
    if (!in[i].is_number() || in[i].get<double>() < 0.0 || in[i].get<double>() > 1.0) {
      context.Fail("expected a channel from 0 to 1, found " + DescribeJson(in[i]));
      return;
    }
    channels[i] = in[i].get<float>();
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
}

Json FieldCodec<render::Color>::Write(const render::Color& value, WriteContext&) {
  return Json::array({value.r, value.g, value.b, value.a});
}

}  // namespace engine::assets
