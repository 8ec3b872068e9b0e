#pragma once

#include <string>
#include <string_view>

#include "rtf/Format.h"

namespace rtf {

// \pnlvlN names an outline level from 1 to 9; the other kinds of \pnlvl.. words take values above those.
enum class NumberingKind { Body = 10, Bullet = 11, Continued = 12 };

// The older paragraph numbering that WordPad and early word processors write: a paragraph's {\*\pn ...} group
// (its kind, number format, start, and the texts before and after the number) and the section's
// {\*\pnseclvlN ...} outline levels, from which a paragraph at \pnlvlN takes what its own group leaves out.
// Its items become list items; consecutive items of one kind make one list, as such readers number them.
class ParagraphNumbering {
 public:
  // The first number given to these lists, far above those a list table gives (\lsN).
  static constexpr int kFirstList = 0x40000000;

  // The words of a group, in the order they come, after one of the two begins.
  void beginParagraphGroup();
  void beginSectionLevel(int level);
  void setKind(int kind);
  void setFormat(int format);
  void setStart(int start);
  void setFont(int font, std::string_view word);  // \pnfN, and the word as the group's RTF has it
  void beginText(bool before);  // \pntxtb or \pntxta
  void appendText(char32_t c);

  // Whether the paragraph group read last continues the item before it, with no number of its own.
  bool continued() const;
  // The paragraph group read last as a list item with `group` as its RTF, less its font word; its list comes
  // with paragraphEnd.
  ListItem item(std::string group, Font font) const;
  // The font the paragraph group read last names, -1 when none.
  int font() const { return paragraph_.font; }
  // The font the group being read names so far, -1 when none.
  int groupFont() const { return target_->font; }
  // What an item's group leaves out it takes from its section's level as the level stands where the
  // paragraph ends: a save writes the group at the paragraph's start, before section levels inside it.
  void completeFromSection(ListItem& item) const;
  // A paragraph ends as `item` (number 0 when it is none): the list it belongs to.
  int paragraphEnd(const ListItem& item);
  // Whether `b`, right after `a`, is an item of the same list.
  static bool sameList(const ListItem& a, const ListItem& b);

  enum : std::uint8_t { kFormat = 1, kStart = 2, kBefore = 4, kAfter = 8 };

 private:
  struct Level {
    int kind = int(NumberingKind::Body);
    int format = 0;
    int start = 1;
    int font = -1;
    std::string fontWord;
    std::string before, after;
    bool hasFormat = false, hasStart = false, hasBefore = false, hasAfter = false;
  };
  static std::string withoutFontWords(std::string_view group);
  static bool outline(const ListItem& item);

  Level paragraph_;
  Level sectionLevels_[9];
  Level* target_ = &paragraph_;
  std::string* text_ = nullptr;
  ListItem last_;  // the item that ended the paragraph before, number 0 when none
  int lists_ = 0;
};

}  // namespace rtf
