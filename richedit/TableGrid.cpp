#include "richedit/TableGrid.h"

#include <QTextCursor>
#include <QTextTable>
#include <algorithm>
#include <optional>

#include "richedit/RichTextFormat.h"

namespace {

// Rows of many different edges would make a table of more columns than Qt lays out in good time.
constexpr std::size_t kMaxColumns = 128;

}  // namespace

bool TableGrid::planRow(QTextTable& table, int row, const rtf::RowFormat& definition) {
  endRow();
  std::vector<int> edges{definition.left};
  for (const rtf::CellFormat& cell : definition.cells) {
    if (cell.right <= edges.back()) return false;
    edges.push_back(cell.right);
  }
  if (edges.size() < 2) return false;
  if (edges_.empty()) {
    // The table's first row: a new table, of one empty cell.
    if (row != 0 || table.rows() != 1 || table.columns() != 1) return false;
    edges_ = edges;
    table.appendColumns(static_cast<int>(edges.size()) - 2);
  } else {
    if (!fits(table)) return false;
    std::size_t added = 0;
    for (int edge : edges) added += !std::binary_search(edges_.begin(), edges_.end(), edge);
    if (edges_.size() + added > kMaxColumns + 1) return false;
    for (int edge : edges)
      if (!std::binary_search(edges_.begin(), edges_.end(), edge)) insertEdge(table, row, edge);
  }
  auto column = [this](int edge) {
    return static_cast<int>(std::lower_bound(edges_.begin(), edges_.end(), edge) - edges_.begin());
  };
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    starts_.push_back(column(edges[i]));
    ends_.push_back(column(edges[i + 1]));
  }
  if (static_cast<int>(edges_.size()) != widthsFor_) setWidths(table);
  return true;
}

// The rows above `row` keep their cells' extents: a cell that the new edge splits spans both parts.
void TableGrid::insertEdge(QTextTable& table, int row, int edge) {
  const auto at = std::lower_bound(edges_.begin(), edges_.end(), edge);
  const int column = static_cast<int>(at - edges_.begin());
  const int above = std::min(row, table.rows());
  edges_.insert(at, edge);
  if (column == 0 || column == table.columns() + 1) {
    // Before or after every cell of the rows above: nothing of theirs.
    const int added = column == 0 ? 0 : table.columns();
    table.insertColumns(added, 1);
    for (int r = 0; r < above; ++r) setPadding(table, r, added);
    return;
  }
  // Qt widens a cell that spans the place; a cell that ends there gets a new one after it, which joins it.
  table.insertColumns(column, 1);
  for (int r = 0; r < above; ++r) {
    const QTextTableCell left = table.cellAt(r, column - 1);
    if (table.cellAt(r, column) == left) {
      if (left.row() != r) continue;
      QTextTableCellFormat format = left.format().toTableCellFormat();
      if (RichTextFormat::shiftCovered(format, column - left.column())) {
        QTextTableCell cell = left;
        cell.setFormat(format);
      }
      continue;
    }
    if (left.row() == r) mergeCells(table, r, left.column(), left.rowSpan(), left.columnSpan() + 1);
  }
}

int TableGrid::column(int cell) const {
  if (!planned()) return cell;
  return cell < plannedCells() ? start(cell) : end(plannedCells() - 1) + cell - plannedCells();
}

bool TableGrid::defineRow(QTextTable& table, int row, const rtf::RowFormat& planned, int placed) {
  if (!this->planned() || row >= table.rows() || placed <= 0) return false;
  const int cells = std::min(static_cast<int>(planned.cells.size()), placed);
  rtf::RowFormat definition = planned;
  if (cells != plannedCells() || placed != plannedCells() || !fits(table)) {
    std::vector<int> starts, ends;
    for (int c = 0; c < cells; ++c) starts.push_back(column(c));
    for (int c = 0; c < cells; ++c)
      ends.push_back(c + 1 < cells ? starts[static_cast<std::size_t>(c) + 1]
                                   : std::min(table.columns(), c < plannedCells() ? end(c) : starts.back() + 1));
    starts_ = std::move(starts);
    ends_ = std::move(ends);
    definition.cells.resize(static_cast<std::size_t>(cells));
  }
  // The row's cells were added with their neighbours' definitions: only its own stay.
  for (int column = 0, c = 0; column < table.columns(); ++column) {
    QTextTableCell cell = table.cellAt(row, column);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    const bool cleared = RichTextFormat::clearCell(format);
    if (c < cells && column == start(c)) {
      RichTextFormat::setCell(format, definition, static_cast<std::size_t>(c++));
      cell.setFormat(format);
    } else if (cleared) {
      cell.setFormat(format);
    }
  }
  auto at = [&](int c) -> const rtf::CellFormat& { return definition.cells[static_cast<std::size_t>(c)]; };
  // \clmgf with the \clmrg cells after it make one cell; every other cell spans its own columns.
  for (int c = 0; c < cells; ++c) {
    int last = c;
    if (at(c).mergeFirst)
      while (last + 1 < cells && at(last + 1).merged && !at(last + 1).mergeFirst) ++last;
    if (end(last) - start(c) > 1) merge(table, row, start(c), 1, end(last) - start(c));
    c = last;
  }
  for (int column = 0; column < start(0); ++column) setPadding(table, row, column);
  for (int column = end(cells - 1); column < table.columns(); ++column) setPadding(table, row, column);
  if (row == 0) return true;
  // \clvmrg below a cell of the same columns that a \clvmgf began joins it; below any other it is a cell of its
  // own, as word processors read it.
  for (int c = 0; c < cells; ++c) {
    if (!at(c).mergedDown) continue;
    const QTextTableCell here = table.cellAt(row, start(c));
    const QTextTableCell above = table.cellAt(row - 1, start(c));
    if (here.row() != row || above.column() != here.column() || above.columnSpan() != here.columnSpan()) continue;
    rtf::RowFormat unused;
    const std::optional<rtf::CellFormat> top = RichTextFormat::cellOf(above.format().toTableCellFormat(), unused);
    if (!top || !top->mergeDownFirst) continue;
    merge(table, above.row(), here.column(), row - above.row() + 1, here.columnSpan());
  }
  return true;
}

void TableGrid::merge(QTextTable& table, int row, int column, int rows, int columns) {
  QTextTableCell span = table.cellAt(row, column);
  QTextTableCellFormat format = span.format().toTableCellFormat();
  for (int r = row; r < row + rows; ++r)
    for (int c = column; c < column + columns; ++c) {
      const QTextTableCell covered = table.cellAt(r, c);
      if (covered.row() != r || covered.column() != c || (r == row && c == column)) continue;
      RichTextFormat::addCovered(format, r - row, c - column, covered.format().toTableCellFormat());
    }
  span.setFormat(format);
  mergeCells(table, row, column, rows, columns);
}

// Qt merges empty cells into a cell by keeping the block of a covered one for its last: the cell's last paragraph,
// when empty, would lose its format (its alignment, the RTF kept with it). The covered ones take it first.
void TableGrid::mergeCells(QTextTable& table, int row, int column, int rows, int columns) {
  const QTextTableCell first = table.cellAt(row, column);
  const QTextCursor last = first.lastCursorPosition();
  std::vector<QTextTableCell> covered;
  for (int r = row; r < row + rows && last.block().length() == 1; ++r)
    for (int c = column; c < column + columns; ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() != r || cell.column() != c || cell == first) continue;
      if (cell.firstPosition() != cell.lastPosition()) {
        covered.clear();
        r = row + rows;
        break;
      }
      covered.push_back(cell);
    }
  const QTextBlockFormat block = last.blockFormat();
  const QTextCharFormat mark = last.blockCharFormat();
  for (const QTextTableCell& cell : covered) {
    QTextCursor to = cell.firstCursorPosition();
    to.setBlockFormat(block);
    to.setBlockCharFormat(mark);
  }
  table.mergeCells(row, column, rows, columns);
}

bool TableGrid::fits(const QTextTable& table) const {
  return !edges_.empty() && static_cast<int>(edges_.size()) == table.columns() + 1;
}

void TableGrid::setWidths(QTextTable& table) {
  widthsFor_ = static_cast<int>(edges_.size());
  QTextTableFormat format = table.format();
  QList<QTextLength> widths;
  for (std::size_t i = 0; i + 1 < edges_.size(); ++i)
    widths << QTextLength(QTextLength::FixedLength, RichTextFormat::twipsToPixels(edges_[i + 1] - edges_[i]));
  format.setColumnWidthConstraints(widths);
  table.setFormat(format);
}

void TableGrid::place(QTextTable& table, int row, const rtf::RowFormat& definition, double leftmost) {
  if (row == 0) {
    firstLeft_ = definition.left;
    firstPadding_ = definition.cells.empty() ? 0 : RichTextFormat::leftPadding(definition, 0);
  }
  // The grid's first column starts at the leftmost edge of all its rows; otherwise the table is the first row's.
  const int left = fits(table) ? edges_.front() : firstLeft_;
  const double margin = std::max(leftmost, RichTextFormat::twipsToPixels(left) - firstPadding_);
  QTextTableFormat format = table.format();
  if (format.leftMargin() == margin) return;
  format.setLeftMargin(margin);
  table.setFormat(format);
}

void TableGrid::setPadding(QTextTable& table, int row, int column) {
  QTextTableCell cell = table.cellAt(row, column);
  if (cell.row() != row || cell.column() != column) return;
  QTextTableCellFormat format = cell.format().toTableCellFormat();
  RichTextFormat::clearCell(format);
  format.clearBackground();
  format.setBorder(0);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
  cell.setFormat(format);
}
