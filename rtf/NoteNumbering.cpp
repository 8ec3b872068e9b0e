/*
 * Turns a note's place in the automatic sequence into its visible mark, falling back to arabic
 * digits where a style has no sensible form.
 */
#include "rtf/NoteNumbering.h"

#include <algorithm>
#include <climits>

namespace rtf {
namespace {

constexpr int kLargestRoman = 3999;

// Greedy from the largest value; pairs such as "cm" are entries of their own, so no digit repeats
// more than three times up to kLargestRoman. 1994 gives m, cm, xc, iv.
std::string roman(int n, bool upper) {
  static constexpr struct {
    int value;
    const char* digits;
  } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                 {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string out;
  for (const auto& digit : kDigits)
    for (; n >= digit.value; n -= digit.value) out += digit.digits;
  if (upper) std::transform(out.begin(), out.end(), out.begin(), [](char c) { return static_cast<char>(c - 'a' + 'A'); });
  return out;
}

// a..z, then aa..zz, aaa.., as word processors letter their notes.
std::string letters(int n, bool upper) {
  // Needs n of at least 1. For 28, 27 % 26 picks "b" and 27 / 26 + 1 doubles it: "bb".
  const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
  return std::string(static_cast<std::size_t>((n - 1) / 26 + 1), letter);
}

// *, †, ‡, §, then each doubled, tripled...
std::string chicago(int n) {
  static constexpr const char* kSymbols[] = {"*", "\u2020", "\u2021", "\u00a7"};
  std::string out;
  for (int i = 0; i < (n - 1) / 4 + 1; ++i) out += kSymbols[(n - 1) % 4];
  return out;
}

}  // namespace

std::string NoteNumbering::label(int index) const {
  // Past these, a mark would be longer than anyone reads; the numbers go on in arabic.
  constexpr int kLargestRepeat = 64;
  // Added in long long, so a large start cannot overflow. Sums below 1 have no letter, roman or
  // symbol form and stay digits.
  const long long number = static_cast<long long>(start) + index;
  if (number < 1 || number > INT_MAX) return std::to_string(number);
  const int n = static_cast<int>(number);
  switch (style) {
    case Style::Arabic: break;
    case Style::LowerLetter:
    case Style::UpperLetter:
      // Letters run to 1664 (26 * 64) and symbols to 256 (4 * 64); note 1665 reads "1665".
      if (n <= 26 * kLargestRepeat) return letters(n, style == Style::UpperLetter);
      break;
    case Style::LowerRoman:
    case Style::UpperRoman:
      if (n <= kLargestRoman) return roman(n, style == Style::UpperRoman);
      break;
    case Style::Chicago:
      if (n <= 4 * kLargestRepeat) return chicago(n);
      break;
  }
  return std::to_string(n);
}

}  // namespace rtf
