#pragma once

#include "rtf/ControlWord.h"
#include "rtf/Format.h"

namespace rtf {

// The character and paragraph formatting words whose meaning needs no table: what they do to a format.
// Each function returns false for a word that is not of its kind, and then changes nothing.
class FormatWords {
 public:
  // Fonts and colours, which name table entries, are left to the caller; so is \plain.
  static bool applyCharacter(CharAttributes& format, Action action, int value, bool on);
  // The words of character formatting, applyCharacter's and those naming table entries: one range of Action.
  static bool isCharacterWord(Action action) { return action >= Action::Plain && action <= Action::FormatDate; }
  // The words applyParagraph takes: the reader asks first, so that other words leave a shared format unshared.
  static bool isParagraphWord(Action action);
  // Tab stops: the alignment and leader words set `pendingTab`, which \tx or \tb then adds to `format`.
  static bool applyParagraph(ParagraphFormat& format, TabStop& pendingTab, Action action, int value);
  // The StatedDefaults bit of a word that may state a default in a style sheet entry; 0 for other words.
  static std::uint16_t statedDefault(Action action);
  // Of `stated`, the bits whose properties have their default value in `chars` and `paragraph`.
  static std::uint16_t atDefault(std::uint16_t stated, const CharFormat& chars, const ParagraphFormat& paragraph);
  // `format` under a paragraph style: each property still as \pard left it (`base`) takes the style's.
  static ParagraphFormat withStyle(const ParagraphFormat& format, const ParagraphFormat& base,
                                   const ParagraphFormat& style);
};

}  // namespace rtf
