/*
 * Builds list labels from the level texts of a list table. A level's text mixes literal characters
 * with placeholders, values below kMaxLevels that name the level whose number goes there. shown()
 * strips the length in front, and label, isNumberBetween and character all work on what it
 * returns; literals pass through visible() on their way out.
 */
#include "rtf/ListLevels.h"

#include <algorithm>

#include "rtf/CodePage.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

void appendRoman(std::string& out, int value, bool upper) {
  static const struct {
    int value;
    const char* upper;
    const char* lower;
  } kDigits[] = {{1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"},  {400, "CD", "cd"}, {100, "C", "c"},
                 {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},    {9, "IX", "ix"},
                 {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"}};
  // The remainder bounds the run of M: 1994 gives MCMXCIV, while 4000 wraps to 0 and writes
  // nothing, as do negative values.
  value %= 4000;
  for (const auto& digit : kDigits) {
    while (value >= digit.value) {
      out += upper ? digit.upper : digit.lower;
      value -= digit.value;
    }
  }
}

void appendLetters(std::string& out, int value, char first) {
  // 1 = a, 26 = z, 27 = aa, 28 = bb, as word processors count.
  const int repeat = (value - 1) / 26 + 1;
  // The cap of 8 keeps a huge number from producing a huge label. 28 gives repeat 2 and offset 1,
  // so "bb".
  out.append(static_cast<std::size_t>(std::min(repeat, 8)), static_cast<char>(first + (value - 1) % 26));
}

}  // namespace

void ListLevels::appendNumber(std::string& out, int value, int format) {
  switch (format) {
    case kUpperRoman: appendRoman(out, value, true); break;
    case kLowerRoman: appendRoman(out, value, false); break;
    case kUpperLetter:
      if (value > 0) appendLetters(out, value, 'A');
      break;
    case kLowerLetter:
      if (value > 0) appendLetters(out, value, 'a');
      break;
    case kLeadingZero:
      if (value >= 0 && value < 10) out += '0';
      out += std::to_string(value);
      break;
    case kBullet:
    case kNone: break;
    default: out += std::to_string(value); break;
  }
}

std::u32string_view ListLevels::shown(int level) const {
  if (level < 0 || level >= static_cast<int>(levels.size())) return {};
  const std::u32string& text = levels[static_cast<std::size_t>(level)].text;
  if (text.empty()) return {};
  // The stated length is capped at the characters present: a length of 5 before two characters
  // yields those two. The view points into `levels` and lasts only while that text is unchanged.
  return std::u32string_view(text).substr(1, std::min<std::size_t>(text[0], text.size() - 1));
}

char32_t ListLevels::visible(char32_t c) {
  // Only U+F000 to U+F0FF is translated, by its low byte; a byte with no Symbol character keeps
  // its original code.
  if (c < 0xF000 || c > 0xF0FF) return c;
  const char32_t symbol = CodePage::decode(CodePage::upperHalf(CodePage::kSymbol), static_cast<unsigned char>(c & 0xFF));
  return symbol == 0xFFFD ? c : symbol;
}

int ListLevels::start(int level) const {
  return level >= 0 && level < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(level)].start : 1;
}

std::string ListLevels::label(int level, const int (&numbers)[kMaxLevels]) const {
  std::string out;
  for (const char32_t c : shown(level)) {
    if (c >= static_cast<char32_t>(kMaxLevels)) {
      Utf8::append(out, visible(c));
    } else if (c < levels.size()) {
      appendNumber(out, numbers[c], levels[c].format);
    }
  }
  return out;
}

bool ListLevels::isNumberBetween(int level, std::string& before, std::string& after) const {
  const std::u32string_view text = shown(level);
  const auto isNumber = [](char32_t c) { return c < static_cast<char32_t>(kMaxLevels); };
  const auto number = std::find_if(text.begin(), text.end(), isNumber);
  // The text must hold exactly one placeholder, the level's own: at level 1, "1.2)" fails because
  // it also names level 0. On failure `before` and `after` keep their contents.
  if (number == text.end() || *number != static_cast<char32_t>(level) ||
      std::find_if(number + 1, text.end(), isNumber) != text.end())
    return false;
  before.clear();
  after.clear();
  for (auto c = text.begin(); c != number; ++c) Utf8::append(before, visible(*c));
  for (auto c = number + 1; c != text.end(); ++c) Utf8::append(after, visible(*c));
  return true;
}

char32_t ListLevels::character(int level) const {
  const std::u32string_view text = shown(level);
  if (text.size() != 1 || text[0] < static_cast<char32_t>(kMaxLevels)) return 0;
  return visible(text[0]);
}

}  // namespace rtf
