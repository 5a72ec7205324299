/*
 * Tells well-formed UTF-8 from stray bytes and turns doubtful text into something that can be
 * shown. One helper measures the sequence at an offset, and both the search for a bad byte and the
 * escaping step through the text by that length. A length of 0 marks a bad byte: the search stops
 * there, while the escaping writes it out and resumes one byte later.
 */
#include "engine/assets/TextSafety.h"

#include <cstdint>
#include <cstring>

namespace engine::assets {

namespace {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not well formed).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The lead byte alone would let too much through: E0 followed by 80 to 9F would spell code
    // points below U+0800, and ED followed by A0 or more would spell surrogates. F0 and F4 are
    // narrowed below in the same way.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the continuation bytes are read; a sequence cut off by the end of the text
  // counts as malformed.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

std::size_t TextSafety::FirstInvalidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Data files are almost all ASCII: eight such bytes are passed at once.
    if (std::uint64_t word = 0; text.size() - i >= sizeof word) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        i += sizeof word;
        continue;
      }
    }
    const std::size_t length = SequenceLength(text, i);
    if (length == 0) return i;
    i += length;
  }
  return std::string::npos;
}

std::string TextSafety::HexByte(char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto value = static_cast<unsigned char>(byte);
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0xF];
}

std::string TextSafety::Printable(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kMaxPrintableBytes) + 8);
  for (std::size_t i = 0; i < text.size();) {
    // Tested before each piece is added, and the longest piece is six characters: 1999 can grow to
    // 2005 and the mark makes it 2008, which is the size reserved above.
    if (out.size() >= kMaxPrintableBytes) {
      out += "...";
      break;
    }
    const std::size_t length = SequenceLength(text, i);
    const auto value = static_cast<unsigned char>(text[i]);
    if (length == 0) {
      out += "\\x" + HexByte(text[i]).substr(2);
      ++i;
    } else if ((value < 0x20 && value != '\t') || value == 0x7F) {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      out += std::string("\\u00") + kDigits[value >> 4] + kDigits[value & 0xF];
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace engine::assets
