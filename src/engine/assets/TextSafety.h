#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::assets {

// Error texts quote what files hold (names, keys, values); before such a text is printed or
// put into a JSON summary it must be valid UTF-8 of a sane length.
class TextSafety {
 public:
  // Longer texts are cut, with "..." marking the cut.
  static constexpr std::size_t kMaxPrintableBytes = 2000;

  // The offset of the first byte that does not belong to a well-formed UTF-8 sequence, or
  // std::string::npos when the whole text is UTF-8.
  static std::size_t FirstInvalidUtf8(std::string_view text);
  // The text with every byte outside well-formed UTF-8 written as \xFF and control characters
  // (other than tab) as \u0007, cut to kMaxPrintableBytes.
  static std::string Printable(std::string_view text);
  // "0xFF".
  static std::string HexByte(char byte);
};

}  // namespace engine::assets
