/*
 * Turns one code point at a time into RTF appended to the caller's string, keeping no state
 * between calls. appendEscapedAsUnicode writes valid non-ASCII characters itself and leaves the
 * rest, ASCII and invalid values alike, to appendEscaped.
 */
#include "rtf/Escape.h"

#include "rtf/CodePage.h"

namespace rtf {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHexEscape(std::string& out, int byte) {
  out += "\\'";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

void appendUnicodeEscape(std::string& out, char32_t unit) {
  out += "\\u";
  out += std::to_string(unit > 32767 ? static_cast<int>(unit) - 65536 : static_cast<int>(unit));
  out += '?';
}

}  // namespace

void appendEscapedAsUnicode(std::string& out, char32_t c) {
  if (c >= 0x80 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) {
    if (c >= 0x10000) {
      appendUnicodeEscape(out, 0xD800 + ((c - 0x10000) >> 10));
      appendUnicodeEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      appendUnicodeEscape(out, c);
    }
    return;
  }
  appendEscaped(out, c);
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case '\\': out += "\\\\"; return;
    case '{': out += "\\{"; return;
    case '}': out += "\\}"; return;
    // The trailing space ends the control word, so a letter that follows is not read into it.
    case '\t': out += "\\tab "; return;
    case '\n':
    case 0x2028: out += "\\line "; return;
    case '\r': return;
    default: break;
  }
  if (c >= 0x20 && c < 0x7F) {
    out += static_cast<char>(c);
    return;
  }
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (const int byte = CodePage::encode1251(c); byte >= 0) {
    appendHexEscape(out, byte);
  } else if (c >= 0x10000) {
    appendUnicodeEscape(out, 0xD800 + ((c - 0x10000) >> 10));
    appendUnicodeEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    appendUnicodeEscape(out, c);
  }
}

}  // namespace rtf
