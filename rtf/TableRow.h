#pragma once

#include "rtf/ColorTable.h"
#include "rtf/ControlWord.h"
#include "rtf/Format.h"

namespace rtf {

// A table row's definition as its words come: \trowd starts one, the \cl.. and border words describe the next
// cell, \cellxN ends it. Colours stay table indices until the row is reported.
class TableRow {
 public:
  // False for a word that is not of a row's definition.
  bool word(Action action, int value);
  bool empty() const { return cells_.empty(); }
  RowFormat format(const ColorTable& colors) const;

 private:
  struct Cell {
    CellFormat format;
    int shading = -1;
    int borderColors[4] = {-1, -1, -1, -1};
  };

  Border* border(Cell& cell, int side);

  int gap_ = 0, left_ = 0;
  std::vector<Cell> cells_;
  Cell next_;
  int side_ = -1;  // the border the border words describe: 0 top, 1 left, 2 bottom, 3 right
};

}  // namespace rtf
