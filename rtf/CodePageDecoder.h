#pragma once

#include <string_view>

#include "rtf/CodePage.h"
#include "rtf/CodePageTable.h"

namespace rtf {

// Turns the bytes of one code page into characters, also where a character's bytes arrive in separate calls:
// the lead byte of a double-byte page (or the first bytes of a UTF-8 sequence) at the end of one call joins the
// first byte of the next, as RTF's \'xx escapes and raw bytes require.
//
// A byte that the page leaves undefined, a lead byte whose trail makes no character and a broken UTF-8
// sequence each give U+FFFD; an ASCII byte after a lead byte that it cannot trail stands for itself. GB18030's
// characters of four bytes are one character too; a sequence broken off gives U+FFFD, and the byte that broke it
// is read anew. A symbol font's (Symbol, Wingdings...) bytes from 0x80 are the private use area's U+F080..U+F0FF,
// where word processors put those fonts' characters: the glyph of that byte in the font.
class CodePageDecoder {
 public:
  // Selects the page of the bytes that follow (one that cannot be decoded gives U+FFFD for bytes above 0x7F).
  // A character left unfinished must be ended first.
  void select(int codePage);
  int codePage() const { return codePage_; }
  // The page is decoded a byte at a time through upperHalf() (no byte waits for another).
  bool singleByte() const { return singleByte_; }
  const char16_t* upperHalf() const { return upperHalf_; }
  // A character is waiting for its further bytes.
  bool pending() const { return need_ > 0; }

  template <class Put>
  void decode(std::string_view bytes, Put&& put) {
    for (const char byte : bytes) step(static_cast<unsigned char>(byte), put);
  }
  // Gives up a character left unfinished: `put` gets U+FFFD for it.
  template <class Put>
  void end(Put&& put) {
    if (!pending()) return;
    need_ = 0;
    got_ = 0;
    put(char32_t{0xFFFD});
  }

 private:
  template <class Put>
  void step(unsigned char b, Put& put) {
    if (codePage_ == CodePage::kUtf8) return stepUtf8(b, put);
    if (codePage_ == CodePage::kSymbol) return put(b >= 0x80 ? char32_t{0xF000} + b : char32_t{b});
    if (got_ > 0) return stepFourBytes(b, put);
    if (need_ > 0) {
      need_ = 0;
      const char32_t c = table_->pair(lead_, b);
      if (c) return put(c);
      if (table_->startsFourBytes(lead_, b)) {
        bytes_[0] = lead_;
        bytes_[1] = b;
        got_ = 2;
        need_ = 2;
        return;
      }
      put(char32_t{0xFFFD});
      if (b >= 0x80) return;  // the pair is one broken character
    }
    if (b < 0x80) return put(char32_t{b});
    if (table_ && table_->isLead(b)) {
      lead_ = b;
      need_ = 1;
      return;
    }
    put(CodePage::decode(upperHalf_, b));
  }

  template <class Put>
  void stepFourBytes(unsigned char b, Put& put) {
    const bool fits = got_ == 2 ? b >= 0x81 && b <= 0xFE : b >= '0' && b <= '9';
    if (!fits) {
      got_ = need_ = 0;
      put(char32_t{0xFFFD});
      return step(b, put);
    }
    bytes_[got_++] = b;
    if (--need_ > 0) return;
    got_ = 0;
    const char32_t c = table_->fourBytes(bytes_);
    put(c ? c : char32_t{0xFFFD});
  }

  template <class Put>
  void stepUtf8(unsigned char b, Put& put) {
    if (need_ > 0 && (b & 0xC0) == 0x80) {
      value_ = (value_ << 6) | (b & 0x3F);
      if (--need_ > 0) return;
      const bool valid = value_ >= minimum_ && value_ <= 0x10FFFF && (value_ < 0xD800 || value_ > 0xDFFF);
      return put(valid ? value_ : char32_t{0xFFFD});
    }
    if (need_ > 0) {
      need_ = 0;
      put(char32_t{0xFFFD});
    }
    if (b < 0x80) return put(char32_t{b});
    if (b >= 0xC2 && b <= 0xDF) return startUtf8(b & 0x1F, 1, 0x80);
    if (b >= 0xE0 && b <= 0xEF) return startUtf8(b & 0x0F, 2, 0x800);
    if (b >= 0xF0 && b <= 0xF4) return startUtf8(b & 0x07, 3, 0x10000);
    put(char32_t{0xFFFD});
  }

  void startUtf8(char32_t bits, int need, char32_t minimum) {
    value_ = bits;
    need_ = need;
    minimum_ = minimum;
  }

  int codePage_ = 0;
  bool singleByte_ = true;
  const CodePageTable* table_ = nullptr;
  const char16_t* upperHalf_ = nullptr;
  int need_ = 0;  // further bytes the current character needs
  unsigned char lead_ = 0;
  unsigned char bytes_[4] = {};  // a four-byte character's bytes so far
  int got_ = 0;                  // how many; 0 outside one
  char32_t value_ = 0, minimum_ = 0;
};

}  // namespace rtf
