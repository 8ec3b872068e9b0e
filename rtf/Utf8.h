#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtf {

class Utf8 {
 public:
  enum class Sequence { Whole, Cut, Invalid };
  // What starts at `p` (a byte of 0x80 or more): a whole valid sequence of `length` bytes, the valid start of one
  // that `end` cuts off, or no valid sequence (overlong forms, surrogates and values above U+10FFFF included).
  // Inline: decoding whole documents calls it for every character beyond ASCII.
  static Sequence sequence(const unsigned char* p, const unsigned char* end, std::size_t& length) {
    const unsigned lead = *p;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return Sequence::Invalid;
    }
    const std::size_t available = length < static_cast<std::size_t>(end - p) ? length : static_cast<std::size_t>(end - p);
    if (available > 1 && (p[1] < low || p[1] > high)) return Sequence::Invalid;
    for (std::size_t i = 2; i < available; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return Sequence::Invalid;
    return available == length ? Sequence::Whole : Sequence::Cut;
  }
  // Appends `codePoint`; surrogates and values above U+10FFFF become U+FFFD.
  static void append(std::string& out, char32_t codePoint);
  // Decodes the code point at `pos` and advances past it; a malformed sequence yields U+FFFD and
  // advances by one byte. Requires pos < text.size().
  static char32_t next(std::string_view text, std::size_t& pos);
};

}  // namespace rtf
