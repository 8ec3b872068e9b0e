#pragma once

#include <QTextFormat>

#include "rtf/Format.h"

class QRect;
class QTextEdit;
class QTextTable;

// A cell's diagonal borders (\cldglu from the top left, \cldgll from the bottom left), which Qt's tables do not
// draw: the window draws them over the laid-out cells. Only tables marked when they were read are looked at.
class TableDiagonals {
 public:
  static constexpr int kProperty = QTextFormat::UserProperty + 0x5331;  // bool on a table's format: a cell of it has diagonals
  // Marks `table` when a cell of `row` has a diagonal.
  static void markIfAny(QTextTable& table, const rtf::RowFormat& row);
  // Draws the diagonals of the cells shown in `area` of the edit's viewport.
  static void paint(QTextEdit& edit, const QRect& area);
};
