#pragma once

#include <map>
#include <vector>

#include "rtf/ColorTable.h"
#include "rtf/ControlWord.h"
#include "rtf/Format.h"

namespace rtf {

// The borders and shading of paragraphs and runs as their words come. \brdrt and the other sides, \box and
// \chbrdr name the border that the border words after them (\brdrs, \brdrwN, \brspN, \brdrcfN...) describe,
// until a table row's or cell's side word takes those words for the row. Colours are looked up as they come:
// the colour table stands before the text and the style sheet.
class BoxWords {
 public:
  // The paragraph and run words stand together; every other word passes by with one comparison.
  static bool isBoxWord(Action action) {
    return action >= Action::ParagraphBorder && action <= Action::CharacterPattern;
  }
  static bool isBorderWord(Action action) { return action >= Action::BorderKind && action <= Action::BorderShadow; }

  // A row's or a cell's side word: the border words after it are the row's.
  void tableSide() { side_ = kNone; }
  // Whether the border words now describe a paragraph's or a run's border.
  bool describesBorder() const { return side_ != kNone; }

  // Whether a box word or a border word is the run's (else the paragraph's).
  bool isCharacterWord(Action action) const {
    return (isBoxWord(action) && action >= Action::CharacterBorder) || (isBorderWord(action) && side_ == kCharacter);
  }
  // A box word or a border word of the paragraph `paragraph`.
  void paragraphWord(ParagraphFormat& paragraph, Action action, int value, const ColorTable& colors);
  // A box word or a border word of the run whose box is number `runBox` (0 for none), which then names the
  // run's new box.
  void characterWord(int& runBox, Action action, int value, const ColorTable& colors);

  // The box of number `number`; CharBox{} for 0.
  const CharBox& charBox(int number) const;

 private:
  enum Side { kTop, kLeft, kBottom, kRight, kBetween, kBar, kBox, kCharacter, kNone };

  void boxWord(ParagraphBox& box, Action action, int value, const ColorTable& colors);
  bool boxWord(CharBox& box, Action action, int value, const ColorTable& colors);
  static void borderWord(Border& border, Action action, int value, const ColorTable& colors);
  int numbered(const CharBox& box);

  Side side_ = kNone;
  std::vector<CharBox> charBoxes_{CharBox{}};
  std::map<CharBox, int> numbers_;  // of charBoxes_ but the first
};

}  // namespace rtf
