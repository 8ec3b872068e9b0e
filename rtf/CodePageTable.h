#pragma once

#include <array>
#include <memory>
#include <vector>

namespace rtf {

// The characters of one code page, read once from the system's converter (iconv) into tables, so that decoding
// is a table lookup: the character of each single byte and, for a double-byte page, of each lead and trail pair.
class CodePageTable {
 public:
  // The table of `codePage`, or nullptr when the system has no converter for it.
  static std::unique_ptr<CodePageTable> load(int codePage);

  // Characters of bytes 0x80..0xFF standing alone; U+FFFD for a lead byte or a byte the page leaves undefined.
  const char16_t* upperHalf() const { return upperHalf_.data(); }
  bool doubleByte() const { return !pairs_.empty(); }
  bool isLead(unsigned char byte) const { return byte >= 0x80 && leadIndex_[byte - 0x80] >= 0; }
  // The character of a lead byte and its trail byte, or 0 when the pair means nothing in the page.
  char32_t pair(unsigned char lead, unsigned char trail) const {
    return pairs_[static_cast<std::size_t>(leadIndex_[lead - 0x80]) * 256 + trail];
  }

 private:
  std::array<char16_t, 128> upperHalf_{};
  std::array<short, 128> leadIndex_{};  // the lead's row in pairs_, -1 for a byte that leads nothing
  std::vector<char32_t> pairs_;
};

}  // namespace rtf
