#pragma once

#include <array>
#include <memory>
#include <vector>

namespace rtf {

// The characters of one code page, read once from the system's converter (iconv) into tables, so that decoding
// is a table lookup: the character of each single byte and, for a double-byte page, of each lead and trail pair
// (and GB18030's four-byte characters). The few Mac pages the system lacks come from MacCodePages.
class CodePageTable {
 public:
  // The table of `codePage`, or nullptr when neither the system nor our own tables (MacCodePages) have it.
  static std::unique_ptr<CodePageTable> load(int codePage);

  // Characters of bytes 0x80..0xFF standing alone; U+FFFD for a lead byte or a byte the page leaves undefined.
  const char16_t* upperHalf() const { return upperHalf_.data(); }
  bool doubleByte() const { return !pairs_.empty(); }
  bool isLead(unsigned char byte) const { return byte >= 0x80 && leadIndex_[byte - 0x80] >= 0; }
  // The character of a lead byte and its trail byte, or 0 when the pair means nothing in the page.
  char32_t pair(unsigned char lead, unsigned char trail) const {
    return pairs_[static_cast<std::size_t>(leadIndex_[lead - 0x80]) * 256 + trail];
  }
  // GB18030's characters of four bytes: a lead, a digit, a byte from 0x81 and a digit.
  bool startsFourBytes(unsigned char lead, unsigned char second) const {
    return !fourBytes_.empty() && lead >= 0x81 && lead <= 0xFE && second >= '0' && second <= '9';
  }
  // The character of four bytes that startsFourBytes began, or 0 when they mean nothing.
  char32_t fourBytes(const unsigned char (&bytes)[4]) const;

 private:
  static std::unique_ptr<CodePageTable> fromOwnTable(int codePage);

  std::array<char16_t, 128> upperHalf_{};
  std::array<short, 128> leadIndex_{};  // the lead's row in pairs_, -1 for a byte that leads nothing
  std::vector<char32_t> pairs_;
  // The four-byte sequences of the basic plane, from 81 30 81 30 on; those of the planes above follow a rule.
  std::vector<char16_t> fourBytes_;
};

}  // namespace rtf
