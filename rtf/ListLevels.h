#pragma once

#include <string>
#include <vector>

namespace rtf {

// The levels of one list of a list table (\listlevel), which every item of the list shares: from them an item's
// label is made, "2.", "1.3)" or "–", as the file draws it.
class ListLevels {
 public:
  static constexpr int kMaxLevels = 9;
  // \levelnfcN
  enum Format {
    kDecimal = 0,
    kUpperRoman = 1,
    kLowerRoman = 2,
    kUpperLetter = 3,
    kLowerLetter = 4,
    kLeadingZero = 22,
    kBullet = 23,
    kNone = 255,
  };
  struct Level {
    int format = kDecimal;
    int start = 1;  // \levelstartatN
    // \leveltext: its first character is the length of what follows; characters below kMaxLevels stand for the
    // number of that level.
    std::u32string text;
    // \liN, \fiN: where an item that states no indent of its own stands, in twips.
    int leftIndent = 0, firstLineIndent = 0;
  };

  std::vector<Level> levels;

  // The label, in UTF-8, of an item at `level` while each level i stands at numbers[i]; Symbol-font bullets,
  // which Word writes in the private use area, as the characters they show.
  std::string label(int level, const int (&numbers)[kMaxLevels]) const;
  // Whether the label of `level` is its own number between two texts, given in UTF-8.
  bool isNumberBetween(int level, std::string& before, std::string& after) const;
  // The one character the label of `level` is; 0 when it is none, several or a number.
  char32_t character(int level) const;
  // The level's start, or 1 for a level the list lacks.
  int start(int level) const;

  // `value` as \levelnfc `format` writes it.
  static void appendNumber(std::string& out, int value, int format);

 private:
  // The characters of the level's text after its length; empty for a level the list lacks.
  std::u32string_view shown(int level) const;
  static char32_t visible(char32_t c);
};

}  // namespace rtf
