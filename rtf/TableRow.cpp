#include "rtf/TableRow.h"

#include <algorithm>

namespace rtf {
namespace {

constexpr std::size_t kMaxCells = 63;  // Word's limit; a hostile row cannot grow without end
constexpr int kMaxLength = 31680 * 4;

}  // namespace

Border* TableRow::border(Cell& cell, int side) {
  switch (side) {
    case 0: return &cell.format.top;
    case 1: return &cell.format.left;
    case 2: return &cell.format.bottom;
    case 3: return &cell.format.right_;
    default: return nullptr;
  }
}

bool TableRow::word(Action action, int value) {
  switch (action) {
    case Action::RowDefaults:
      *this = TableRow{};
      return true;
    case Action::RowGap: gap_ = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::RowLeft: left_ = std::clamp(value, -kMaxLength, kMaxLength); return true;
    case Action::CellMergeFirst: next_.format.mergeFirst = true; return true;
    case Action::CellMerged: next_.format.merged = true; return true;
    case Action::CellMergeDownFirst: next_.format.mergeDownFirst = true; return true;
    case Action::CellMergedDown: next_.format.mergedDown = true; return true;
    case Action::CellShading: next_.shading = value; return true;
    case Action::CellBorder: side_ = value; return true;
    case Action::BorderKind:
      if (Border* b = border(next_, side_)) b->style = static_cast<BorderStyle>(value);
      return true;
    case Action::BorderWidth:
      if (Border* b = border(next_, side_)) b->width = std::clamp(value, 0, 255);
      return true;
    case Action::BorderColor:
      if (side_ >= 0 && side_ < 4) next_.borderColors[side_] = value;
      return true;
    case Action::CellRight:
      next_.format.right = std::clamp(value, -kMaxLength, kMaxLength);
      if (cells_.size() < kMaxCells) cells_.push_back(next_);
      next_ = Cell{};
      side_ = -1;
      return true;
    default: return false;
  }
}

RowFormat TableRow::format(const ColorTable& colors) const {
  RowFormat row;
  row.gap = gap_;
  row.left = left_;
  for (const Cell& cell : cells_) {
    CellFormat f = cell.format;
    f.shading = colors.color(cell.shading);
    Border* borders[4] = {&f.top, &f.left, &f.bottom, &f.right_};
    for (int side = 0; side < 4; ++side) borders[side]->color = colors.color(cell.borderColors[side]);
    row.cells.push_back(f);
  }
  return row;
}

}  // namespace rtf
