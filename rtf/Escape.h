#pragma once

#include <string>

namespace rtf {

// Appends the RTF for one character of text, as the Writer writes it: '\\', '{', '}' escaped; tab as \tab;
// LF and U+2028 as \line; CR dropped; printable ASCII as itself; every other character of Windows-1251 as \'xx;
// any other as \uN? (N signed 16-bit; supplementary characters as a surrogate pair). Surrogates and values
// above U+10FFFF, which are no characters, become U+FFFD.
void appendEscaped(std::string& out, char32_t codePoint);
// The same, but every character outside printable ASCII as \uN?: for text in a font of another code page.
void appendEscapedAsUnicode(std::string& out, char32_t codePoint);

}  // namespace rtf
