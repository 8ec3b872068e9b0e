#pragma once

#include <string>
#include <string_view>

namespace rtf {

class Utf8 {
 public:
  // Appends `codePoint`; surrogates and values above U+10FFFF become U+FFFD.
  static void append(std::string& out, char32_t codePoint);
  // Decodes the code point at `pos` and advances past it; a malformed sequence yields U+FFFD and
  // advances by one byte. Requires pos < text.size().
  static char32_t next(std::string_view text, std::size_t& pos);
};

}  // namespace rtf
