/*
 * Collects a row's definition word by word and turns it into a RowFormat on request. Words about
 * the row change the row's state at once, while words about a cell gather in a pending cell that
 * joins the list when its right edge comes. Border words name no side themselves: they act on the
 * side that an earlier word selected. Colours are held as table indices beside the formats and are
 * looked up only when the row is formatted.
 */
#include "rtf/TableRow.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace rtf {
namespace {

constexpr std::size_t kMaxCells = 63;  // Word's limit; a hostile row cannot grow without end
constexpr int kMaxLength = 31680 * 4;
constexpr std::size_t kMaxKeptWords = 2048;

}  // namespace

// The order of this array is the numbering of side_. With no side selected (-1) the result is
// nullptr, and the border words that ask for it are then taken without effect.
Border* TableRow::border(int side) {
  Border* const sides[] = {&next_.format.top, &next_.format.left,   &next_.format.bottom, &next_.format.right_,
                           &row_.top,         &row_.left_,          &row_.bottom,         &row_.right,
                           &row_.horizontal,  &row_.vertical,       &next_.format.diagonalDown,
                           &next_.format.diagonalUp};
  return side >= 0 && side < static_cast<int>(std::size(sides)) ? sides[side] : nullptr;
}

bool TableRow::word(Action action, int value) {
  if (action >= Action::RowPaddingLeft && action <= Action::CellPaddingUnitRight) {
    // The sixteen padding words run in fours: row values, row units, cell values, cell units. For
    // example, which = 13 is the cell's (13 >= 8), a unit (13 % 8 = 5) and side 1 (13 % 4).
    const int which = static_cast<int>(action) - static_cast<int>(Action::RowPaddingLeft);
    Padding& padding = which < 8 ? row_.padding : next_.format.padding;
    const int side = which % 4;
    if (which % 8 < 4) padding.value[side] = std::clamp(value, 0, kMaxLength);
    else padding.unit[side] = std::clamp(value, 0, 3);
    return true;
  }
  switch (action) {
    // Also drops the finished cells, the pending cell and the selected side, so nothing carries
    // over from the row before.
    case Action::RowDefaults:
      *this = TableRow{};
      return true;
    case Action::RowGap: row_.gap = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::RowLeft: row_.left = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::RowAlign: row_.align = value; return true;
    case Action::RowHeight: row_.height = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::RowHeader: row_.header = value != 0; return true;
    case Action::RowKeep: row_.keep = value != 0; return true;
    case Action::RowAutofit: row_.autofit = std::clamp(value, 0, 1); return true;
    case Action::RowWidth: row_.preferredWidth = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::RowWidthUnit: row_.preferredWidthUnit = std::clamp(value, 0, 3); return true;
    // Row sides follow the cell's four, so value 0 selects 4 (top) and value 5 selects 9 (inside
    // vertical).
    case Action::RowBorder: side_ = 4 + value; return true;
    case Action::RowShading: rowShading_ = value; return true;
    case Action::RowPatternColor: rowPatternColor_ = value; return true;
    case Action::RowShadingPercent: row_.shadingPercent = std::clamp(value, 0, 10000); return true;
    case Action::CellMergeFirst: next_.format.mergeFirst = true; return true;
    case Action::CellMerged: next_.format.merged = true; return true;
    case Action::CellMergeDownFirst: next_.format.mergeDownFirst = true; return true;
    case Action::CellMergedDown: next_.format.mergedDown = true; return true;
    case Action::CellVerticalAlign: next_.format.verticalAlign = static_cast<CellAlign>(value); return true;
    case Action::CellWidth: next_.format.preferredWidth = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::CellWidthUnit: next_.format.preferredWidthUnit = std::clamp(value, 0, 3); return true;
    case Action::CellShading: next_.shading = value; return true;
    case Action::CellPatternColor: next_.patternColor = value; return true;
    case Action::CellShadingPercent: next_.format.shadingPercent = std::clamp(value, 0, 10000); return true;
    case Action::CellRawShading: next_.rawShading = value; return true;
    case Action::CellRawPatternColor: next_.rawPatternColor = value; return true;
    case Action::CellRawShadingPercent: next_.format.rawShadingPercent = std::clamp(value, 0, 10000); return true;
    case Action::CellBorder: side_ = value; return true;
    case Action::BorderKind:
      if (Border* b = border(side_)) b->style = static_cast<BorderStyle>(value);
      return true;
    case Action::BorderWidth:
      if (Border* b = border(side_)) b->width = std::clamp(value, 0, 255);
      return true;
    case Action::BorderSpace:
      if (Border* b = border(side_)) b->space = std::clamp(value, 0, 31680);
      return true;
    case Action::BorderShadow:
      if (Border* b = border(side_)) b->shadow = true;
      return true;
    case Action::BorderColor:
      // The colour goes to an index array, not to the Border, in the order format() reads it back:
      // row side 9 lands in slot 5, and the diagonals 10 and 11 in the cell's slots 4 and 5.
      if (side_ >= 0 && side_ < 4) next_.borderColors[side_] = value;
      else if (side_ >= 4 && side_ < 10) rowBorderColors_[side_ - 4] = value;
      else if (side_ >= 10 && side_ < 12) next_.borderColors[side_ - 6] = value;
      return true;
    case Action::CellRight:
      next_.format.right = std::clamp(value, -kMaxLength, kMaxLength);
      // A cell past the limit is dropped, but the pending cell and the side are still reset, so
      // its words do not leak into a following cell.
      if (cells_.size() < kMaxCells) cells_.push_back(next_);
      next_ = Cell{};
      side_ = -1;
      return true;
    default: return false;
  }
}

void TableRow::keepWord(Action action, std::string_view name, bool hasParameter, int parameter) {
  std::string& words = action == Action::CellKeptWord ? next_.format.words : row_.words;
  // A word that does not fit is left out whole, since half a control word would read back as a
  // different one.
  if (words.size() + name.size() > kMaxKeptWords) return;  // a hostile row repeating its words
  words += '\\';
  words += name;
  if (hasParameter) {
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
    // and its end pointer marks the last digit.
    char digits[16];
    words.append(digits, std::to_chars(digits, digits + sizeof digits, parameter).ptr);
  }
  // Border words after a word of a cell's own (a diagonal's, say) are not the border words of the side before.
  if (action == Action::CellKeptWord) side_ = -1;
}

// Works on copies, so the indices stay and the row can be formatted again, even with another
// colour table. A pending cell whose right edge has not come is not included.
RowFormat TableRow::format(const ColorTable& colors) const {
  RowFormat row = row_;
  // Must keep the order of sides 4 to 9, because BorderColor stores a row colour at side_ - 4.
  Border* rowBorders[6] = {&row.top, &row.left_, &row.bottom, &row.right, &row.horizontal, &row.vertical};
  for (int side = 0; side < 6; ++side) rowBorders[side]->color = colors.color(rowBorderColors_[side]);
  row.shading = colors.color(rowShading_);
  row.patternColor = colors.color(rowPatternColor_);
  for (const Cell& cell : cells_) {
    CellFormat f = cell.format;
    f.shading = colors.color(cell.shading);
    f.patternColor = colors.color(cell.patternColor);
    f.rawShading = colors.color(cell.rawShading);
    f.rawPatternColor = colors.color(cell.rawPatternColor);
    // The four sides come first and then the diagonals, matching the slots of borderColors;
    // another order would give borders each other's colours.
    Border* borders[6] = {&f.top, &f.left, &f.bottom, &f.right_, &f.diagonalDown, &f.diagonalUp};
    for (int side = 0; side < 6; ++side) borders[side]->color = colors.color(cell.borderColors[side]);
    row.cells.push_back(f);
  }
  return row;
}

}  // namespace rtf
