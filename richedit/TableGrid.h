#pragma once

#include <vector>

#include "rtf/Format.h"

class QTextTable;

// The columns of a table read from RTF: the edges of all its rows' cells, so that each cell spans the columns
// between its own edges and each row shows at its own widths, as word processors draw rows of their own.
//
// A row is planned before its content comes: the grid takes in its edges (the cells of the rows above that a
// new edge splits keep their extent) and says at which column each of its cells starts. Rows that cannot be
// planned (edges not increasing, too many columns, a table begun without a plan) are placed cell after cell.
class TableGrid {
 public:
  // Takes in the edges of the row that will be `row` of `table`, whose cells hold nothing yet.
  bool planRow(QTextTable& table, int row, const rtf::RowFormat& definition);
  bool planned() const { return !starts_.empty(); }
  int plannedCells() const { return static_cast<int>(starts_.size()); }
  // The column the planned row's cell starts at, and the column after its last one.
  int start(int cell) const { return starts_[static_cast<std::size_t>(cell)]; }
  int end(int cell) const { return ends_[static_cast<std::size_t>(cell)]; }
  // Where the content of the row's cell goes: its start, and after the planned cells the next columns.
  int column(int cell) const;
  void endRow() { starts_.clear(), ends_.clear(); }
  // Gives the planned row, of `placed` cells, its definition: each cell spans the columns between its edges,
  // merged cells merge, the columns before and after the row's cells are padding. A row that came otherwise
  // than planned keeps its cells where their content went, each reaching the next; cells beyond the
  // definition's are padding. False when the row was not planned.
  bool defineRow(QTextTable& table, int row, const rtf::RowFormat& definition, int placed);
  // The cell at `row`, `column` spans the area; it keeps the definitions of the cells it covers.
  static void merge(QTextTable& table, int row, int column, int rows, int columns);
  // The grid's columns are the table's (nothing placed a cell outside the plan).
  bool fits(const QTextTable& table) const;
  // Each column as wide as its edges are apart.
  void setWidths(QTextTable& table);
  // A cell that holds nothing of the text, before or after a row's own cells: drawn without borders.
  static void setPadding(QTextTable& table, int row, int column);
  // A table in the text's flow, left-aligned, stands with its first row's text at the row's left edge
  // (\trleft) and its border the first cell's left padding before that, as word processors place it; never
  // further left than `leftmost` (in pixels from the margin: the window's edge).
  void place(QTextTable& table, int row, const rtf::RowFormat& definition, double leftmost);

 private:
  void insertEdge(QTextTable& table, int row, int edge);
  static void mergeCells(QTextTable& table, int row, int column, int rows, int columns);

  std::vector<int> edges_;  // in twips, from the left; one more than the table has columns
  std::vector<int> starts_, ends_;  // of the planned row's cells
  int widthsFor_ = 0;  // the number of edges when the table's column widths were set
  int firstLeft_ = 0;  // the first row's left edge, in twips
  double firstPadding_ = 0;  // the first row's first cell's left padding, in pixels
};
