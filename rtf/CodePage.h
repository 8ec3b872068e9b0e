#pragma once

namespace rtf {

class CodePageTable;

// The code pages the reader decodes (every page the system's converter knows, by Windows' numbers), and the one
// the writer encodes.
class CodePage {
 public:
  static constexpr int kSymbol = 42;    // Windows' number for symbol fonts
  static constexpr int kUtf8 = 65001;  // decoded by the reader itself, not through a table
  static constexpr int kWritten = 1251;  // the \ansicpg of every file the writer writes

  // The code page a font of `charset` (\fcharsetN) uses; `ansiCodePage` for the default charset and the
  // charsets we do not decode.
  static int forCharset(int charset, int ansiCodePage);
  // The characters of bytes 0x80..0xFF of a single-byte `codePage`, or nullptr for a double-byte page, UTF-8
  // or a page we do not decode.
  static const char16_t* upperHalf(int codePage);
  // The tables of `codePage`, single- or double-byte; nullptr for symbol fonts, UTF-8 and pages neither
  // the system nor our own Mac tables convert. Read on first use and kept; safe to call from several threads.
  static const CodePageTable* table(int codePage);
  // The character of `byte` under `upperHalf` (which may be nullptr); U+FFFD for an undefined byte.
  static char32_t decode(const char16_t* upperHalf, unsigned char byte) {
    if (byte < 0x80) return byte;
    return upperHalf ? upperHalf[byte - 0x80] : 0xFFFD;
  }
  // The Windows-1251 byte of `codePoint`, or -1 when the page does not hold it.
  static int encode1251(char32_t codePoint);
};

}  // namespace rtf
