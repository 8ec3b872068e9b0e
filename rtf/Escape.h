#pragma once

#include <string>

namespace rtf {

// Appends the RTF for one character of text, as the Writer writes it: '\\', '{', '}' escaped; tab as \tab;
// printable ASCII as itself; other characters of Windows-1251 as \'xx; every other character as \uN? with N
// signed 16-bit and supplementary characters as a surrogate pair. Code points that are not characters
// (surrogates, above U+10FFFF) become U+FFFD.
void appendEscaped(std::string& out, char32_t codePoint);

}  // namespace rtf
