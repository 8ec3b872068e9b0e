/*
 * Applies the border and shading words of a document, one call a word, to the box of a paragraph
 * or of a run. side_ carries the state between calls: a side word sets it and empties the border
 * it names, and the border words after it fill that border in, so the words must come in document
 * order. Run boxes are kept here and known by number, equal boxes sharing one, while number 0 is
 * the box with nothing set.
 */
#include "rtf/BoxWords.h"

#include <algorithm>
#include <memory>

namespace rtf {
namespace {

// Runs of a document have a handful of boxes, each word making one on the way; past this many a hostile file's
// further ones are dropped, so that memory stays bounded.
constexpr std::size_t kMaxCharBoxes = 1 << 14;

}  // namespace

void BoxWords::paragraphWord(ParagraphFormat& paragraph, Action action, int value, const ColorTable& colors) {
  ParagraphBox box = paragraph.box ? *paragraph.box : ParagraphBox{};
  boxWord(box, action, value, colors);
  // Must follow the order of Side, since the enum value is both the index here and the bit in
  // stated: kBottom is 2, so its bit is 4.
  const Border* const sides[] = {&box.top, &box.left, &box.bottom, &box.right, &box.between, &box.bar};
  // A side's bit lasts only while its border is still empty: it marks a side that was named but
  // given nothing.
  for (int side = kTop; side <= kBar; ++side)
    if (*sides[side] != Border{}) box.stated = static_cast<std::uint8_t>(box.stated & ~(1 << side));
  paragraph.box.box = box == ParagraphBox{} ? nullptr : std::make_shared<const ParagraphBox>(box);
}

void BoxWords::characterWord(int& runBox, Action action, int value, const ColorTable& colors) {
  // A copy, because other runs may hold the same number and numbered() can move the vector's
  // elements.
  CharBox box = charBox(runBox);
  if (boxWord(box, action, value, colors)) runBox = numbered(box);
}

const CharBox& BoxWords::charBox(int number) const {
  return number > 0 && static_cast<std::size_t>(number) < charBoxes_.size() ? charBoxes_[static_cast<std::size_t>(number)]
                                                                            : charBoxes_[0];
}

void BoxWords::boxWord(ParagraphBox& box, Action action, int value, const ColorTable& colors) {
  Border* const sides[] = {&box.top, &box.left, &box.bottom, &box.right, &box.between, &box.bar};
  switch (action) {
    // Each side word starts its border afresh, as \pard would leave it.
    case Action::ParagraphBorder:
      // Values out of range land on the nearest side, 9 on kBar, so that the index stays within
      // the six borders.
      side_ = static_cast<Side>(std::clamp(value, 0, static_cast<int>(kBar)));
      *sides[side_] = Border{};
      box.stated = static_cast<std::uint8_t>(box.stated | 1 << side_);
      return;
    case Action::ParagraphBox:
      side_ = kBox;
      box.box = true;
      for (int side = kTop; side <= kRight; ++side) *sides[side] = Border{};
      return;
    case Action::ParagraphBackground: box.background = colors.color(value); return;
    case Action::ParagraphPatternColor: box.patternColor = colors.color(value); return;
    // A shading is a percentage or a pattern: the one word takes the place of the other.
    case Action::ParagraphShadingPercent:
      box.shadingPercent = std::clamp(value, 0, 10000);
      box.pattern = ShadingPattern::None;
      return;
    case Action::ParagraphPattern: box.pattern = static_cast<ShadingPattern>(value); return;
    default: break;
  }
  // After kCharacter or kNone neither branch runs, so a border word leaves the paragraph alone.
  if (side_ == kBox) {
    for (int side = kTop; side <= kRight; ++side) borderWord(*sides[side], action, value, colors);
  } else if (side_ <= kBar) {
    borderWord(*sides[side_], action, value, colors);
  }
}

bool BoxWords::boxWord(CharBox& box, Action action, int value, const ColorTable& colors) {
  switch (action) {
    case Action::CharacterBorder:
      side_ = kCharacter;
      box.border = Border{};
      return true;
    case Action::CharacterPatternColor: box.patternColor = colors.color(value); return true;
    case Action::CharacterShadingPercent:
      box.shadingPercent = std::clamp(value, 0, 10000);
      box.pattern = ShadingPattern::None;
      return true;
    case Action::CharacterPattern: box.pattern = static_cast<ShadingPattern>(value); return true;
    default:
      if (!isBorderWord(action)) return false;
      borderWord(box.border, action, value, colors);
      return true;
  }
}

void BoxWords::borderWord(Border& border, Action action, int value, const ColorTable& colors) {
  switch (action) {
    case Action::BorderKind: border.style = static_cast<BorderStyle>(value); break;
    case Action::BorderWidth: border.width = std::clamp(value, 0, 255); break;
    case Action::BorderColor: border.color = colors.color(value); break;
    case Action::BorderSpace: border.space = std::clamp(value, 0, 31680); break;
    case Action::BorderShadow: border.shadow = true; break;
    default: break;
  }
}

int BoxWords::numbered(const CharBox& box) {
  if (box == CharBox{}) return 0;
  // Looked up before the limit is tested, so a box already kept is still found when the store is
  // full; only a new one falls back to 0.
  if (const auto found = numbers_.find(box); found != numbers_.end()) return found->second;
  if (charBoxes_.size() >= kMaxCharBoxes) return 0;
  charBoxes_.push_back(box);
  return numbers_[box] = static_cast<int>(charBoxes_.size() - 1);
}

}  // namespace rtf
