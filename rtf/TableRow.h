#pragma once

#include "rtf/ColorTable.h"
#include "rtf/ControlWord.h"
#include "rtf/Format.h"

#include <string_view>

namespace rtf {

// A table row's definition as its words come: \trowd starts one, the \tr.. words describe the row, the \cl..
// and border words the next cell, \cellxN ends it. Colours stay table indices until the row is reported.
class TableRow {
 public:
  // False for a word that is not of a row's definition.
  bool word(Action action, int value);
  // The table's row words stand together; every other word passes by with one comparison.
  static bool isRowWord(Action action) {
    return action >= Action::RowDefaults && action <= Action::CellPaddingUnitRight;
  }
  static bool isKeptWord(Action action) { return action == Action::RowKeptWord || action == Action::CellKeptWord; }
  // A word of the next cell's definition (CellKeptWord) or else of the row's, kept as it came to be written back.
  void keepWord(Action action, std::string_view name, bool hasParameter, int parameter);
  bool empty() const { return cells_.empty(); }
  RowFormat format(const ColorTable& colors) const;

 private:
  struct Cell {
    CellFormat format;
    int shading = -1, patternColor = -1, rawShading = -1, rawPatternColor = -1;
    int borderColors[6] = {-1, -1, -1, -1, -1, -1};  // its sides', then its diagonals
  };

  Border* border(int side);

  RowFormat row_;  // without its cells
  int rowBorderColors_[6] = {-1, -1, -1, -1, -1, -1};
  int rowShading_ = -1, rowPatternColor_ = -1;
  std::vector<Cell> cells_;
  Cell next_;
  // The border the border words describe: the next cell's 0 top, 1 left, 2 bottom, 3 right; the row's 4 top,
  // 5 left, 6 bottom, 7 right, 8 inside horizontal, 9 inside vertical; the next cell's diagonals 10 down, 11 up.
  int side_ = -1;
};

}  // namespace rtf
