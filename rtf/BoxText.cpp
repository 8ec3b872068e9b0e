/*
 * Borders and shading are turned into RTF control words appended to the caller's string, with enum
 * values used as indexes into tables of words. Paragraphs are written against a base and runs
 * against the previous run's state, and both leave the border's details to appendBorder. Colours
 * go through the caller's function, which gives their numbers in the colour table.
 */
#include "rtf/BoxText.h"

#include <charconv>
#include <iterator>
#include <string_view>

namespace rtf {
namespace {

// By rtf::BorderStyle.
constexpr std::string_view kBorderWords[] = {
    "\\brdrnone",    "\\brdrs",       "\\brdrth",       "\\brdrdb",       "\\brdrdot",      "\\brdrdash",
    "\\brdrhair",    "\\brdrdashd",   "\\brdrdashdd",   "\\brdrdashsm",   "\\brdrtriple",   "\\brdrtnthsg",
    "\\brdrthtnsg",  "\\brdrtnthtnsg", "\\brdrtnthmg",  "\\brdrthtnmg",   "\\brdrtnthtnmg", "\\brdrtnthlg",
    "\\brdrthtnlg",  "\\brdrtnthtnlg", "\\brdrwavy",    "\\brdrwavydb",   "\\brdrdashdotstr", "\\brdremboss",
    "\\brdrengrave", "\\brdroutset",  "\\brdrinset",    "\\brdrframe"};
// The check covers only the number of words: a style added to the enum also needs its word at the
// same position here.
static_assert(std::size(kBorderWords) == static_cast<std::size_t>(BorderStyle::Frame) + 1);

// By rtf::ShadingPattern, after "\\bg" or "\\chbg".
constexpr std::string_view kPatternWords[] = {"",       "horiz",   "vert",    "fdiag",   "bdiag",   "cross",  "dcross",
                                              "dkhoriz", "dkvert", "dkfdiag", "dkbdiag", "dkcross", "dkdcross"};
static_assert(std::size(kPatternWords) == static_cast<std::size_t>(ShadingPattern::DarkDiagonalCross) + 1);

// Twelve characters are enough for any 32-bit int, as \"-2147483648\" takes 11. to_chars writes no
// terminating null, hence the explicit length.
void appendNumber(std::string& out, std::string_view word, int value) {
  char digits[12];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out += word;
  out.append(digits, static_cast<std::size_t>(end.ptr - digits));
}

// A value outside the table is written as \\brdrs, a plain single line.
std::string_view borderWord(BorderStyle style) {
  const auto index = static_cast<std::size_t>(style);
  return index < std::size(kBorderWords) ? kBorderWords[index] : kBorderWords[1];
}

// No pattern has no word, so nothing is written for it; callers must end an earlier pattern by
// another word, the shading percentage.
void appendPattern(std::string& out, std::string_view prefix, ShadingPattern pattern) {
  const auto index = static_cast<std::size_t>(pattern);
  if (index == 0 || index >= std::size(kPatternWords)) return;
  out += prefix;
  out += kPatternWords[index];
}

}  // namespace

// Zero width, zero space and an absent colour are left out, while the kind is always written.
void BoxText::appendBorder(std::string& out, const Border& b, const ColorNumber& colorNumber) {
  out += borderWord(b.style);
  if (b.shadow) out += "\\brdrsh";
  if (b.width) appendNumber(out, "\\brdrw", b.width);
  if (b.space) appendNumber(out, "\\brsp", b.space);
  if (b.color) appendNumber(out, "\\brdrcf", colorNumber(b.color));
}

void BoxText::appendParagraph(std::string& out, const ParagraphBox& box, const ParagraphBox& base,
                              const ColorNumber& colorNumber) {
  const Border none;
  // One \\box stands for the four outer sides only when the flag is set and all four are equal.
  const bool boxed = box.box && box.top == box.left && box.top == box.bottom && box.top == box.right;
  if (boxed && box.top != none) {
    out += "\\box";
    appendBorder(out, box.top, colorNumber);
  }
  const std::pair<std::string_view, const Border ParagraphBox::*> sides[] = {
      {"\\brdrt", &ParagraphBox::top},     {"\\brdrl", &ParagraphBox::left},
      {"\\brdrb", &ParagraphBox::bottom},  {"\\brdrr", &ParagraphBox::right},
      {"\\brdrbtw", &ParagraphBox::between}, {"\\brdrbar", &ParagraphBox::bar}};
  for (std::size_t i = 0; i < std::size(sides); ++i) {
    const auto& [word, side] = sides[i];
    const Border& b = box.*side;
    // Bit i of `stated` belongs to entry i of `sides`, so the order of that array is fixed: the
    // value 4 has bit 2 set, which is the bottom side.
    const bool stated = (box.stated >> i & 1) != 0;
    // Within a box only the between and bar borders are still written by themselves.
    if ((boxed && side != &ParagraphBox::between && side != &ParagraphBox::bar) ||
        (b == none && base.*side == none && !stated))
      continue;
    out += word;
    // A side that is merely stated, with no border here or in the base, gets its bare word. One
    // that removes the base's border gets the details too, which say that there is none.
    if (b != none || base.*side != none) appendBorder(out, b, colorNumber);
  }
  // \shading takes the place of a pattern: it is written first, and where it ends the base's pattern.
  if (box.shadingPercent != 0 || box.shadingPercent != base.shadingPercent ||
      (box.pattern == ShadingPattern::None && base.pattern != ShadingPattern::None))
    appendNumber(out, "\\shading", box.shadingPercent);
  appendPattern(out, "\\bg", box.pattern);
  // A colour the base has and the box lacks is written as well, as the number for automatic, so
  // that the base's does not carry on.
  if (box.patternColor || box.patternColor != base.patternColor) appendNumber(out, "\\cfpat", colorNumber(box.patternColor));
  if (box.background || box.background != base.background) appendNumber(out, "\\cbpat", colorNumber(box.background));
}

// Unlike a paragraph's box, a value equal in both states is not repeated.
void BoxText::appendCharacter(std::string& out, const CharBox& from, const CharBox& to, const ColorNumber& colorNumber) {
  if (to.border != from.border) {
    out += "\\chbrdr";
    appendBorder(out, to.border, colorNumber);
  }
  if (to.shadingPercent != from.shadingPercent || to.pattern != from.pattern) {
    // With the percentage unchanged at 0, going from a pattern to none writes \\chshdng0, while
    // going from none to a vertical pattern writes only \\chbgvert.
    if (to.shadingPercent != from.shadingPercent || to.pattern == ShadingPattern::None)
      appendNumber(out, "\\chshdng", to.shadingPercent);
    appendPattern(out, "\\chbg", to.pattern);
  }
  if (to.patternColor != from.patternColor) appendNumber(out, "\\chcfpat", colorNumber(to.patternColor));
}

}  // namespace rtf
