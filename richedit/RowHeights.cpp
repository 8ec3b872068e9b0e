#include "richedit/RowHeights.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "richedit/RichTextFormat.h"

namespace {

struct NestedTable {
  int depth;
  QTextTable* table;
};

void collectTables(QTextFrame& frame, int depth, std::vector<NestedTable>& out) {
  for (QTextFrame* child : frame.childFrames()) {
    auto* table = qobject_cast<QTextTable*>(child);
    if (table) out.push_back({depth, table});
    collectTables(*child, depth + (table ? 1 : 0), out);
  }
}

// The height the row's definition asks for, in pixels; 0 for none.
double wantedHeight(const QTextTable& table, int row) {
  for (int column = 0; column < table.columns(); ++column) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (cell.row() != row || cell.column() != column) continue;
    rtf::RowFormat definition;
    if (RichTextFormat::cellOf(cell.format().toTableCellFormat(), definition))
      return RichTextFormat::twipsToPixels(std::abs(definition.height));
  }
  return 0;
}

double padding(const QTextTable& table, const QTextTableCellFormat& format, QTextFormat::Property side) {
  return format.hasProperty(side) ? format.doubleProperty(side) : table.format().cellPadding();
}

struct Room {
  QTextTable* table = nullptr;
  int row = 0, column = 0;
  double extra = 0;
};

// The room the row's tallest cell of that row alone needs beside its content to make the row as tall as asked.
bool roomFor(const QAbstractTextDocumentLayout& layout, QTextTable& table, int row, Room& room) {
  const double wanted = wantedHeight(table, row);
  if (wanted <= 0) return false;
  double tallest = -1;
  for (int column = 0; column < table.columns(); ++column) {
    const QTextTableCell cell = table.cellAt(row, column);
    if (cell.row() != row || cell.column() != column || cell.rowSpan() != 1) continue;
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const double content = layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom() -
                           layout.blockBoundingRect(cell.firstCursorPosition().block()).top();
    const double height = content + padding(table, format, QTextFormat::TableCellTopPadding) +
                          padding(table, format, QTextFormat::TableCellBottomPadding);
    if (height <= tallest) continue;
    tallest = height;
    room = {&table, row, column, wanted - height};
  }
  return tallest >= 0 && wanted - tallest >= 0.5;
}

// The room goes where the cell's content leaves it: below content at the top, above content at the bottom, half
// each side of content in the middle; the other cells of the row stand as their own alignment puts them.
void addRoom(const QTextTable& table, QTextTableCellFormat& format, double extra) {
  const double top = padding(table, format, QTextFormat::TableCellTopPadding);
  const double bottom = padding(table, format, QTextFormat::TableCellBottomPadding);
  switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignBottom: format.setTopPadding(top + extra); break;
    case QTextCharFormat::AlignMiddle:
      format.setTopPadding(top + extra / 2);
      format.setBottomPadding(bottom + extra / 2);
      break;
    default: format.setBottomPadding(bottom + extra); break;
  }
}

}  // namespace

void RowHeights::show(QTextDocument& document) {
  std::vector<NestedTable> tables;
  collectTables(*document.rootFrame(), 0, tables);
  // A nested table's rows first: the rows around it are measured with their heights.
  std::stable_sort(tables.begin(), tables.end(), [](const NestedTable& a, const NestedTable& b) {
    return a.depth > b.depth;
  });
  const bool undo = document.isUndoRedoEnabled();
  const bool modified = document.isModified();
  bool changed = false;
  for (std::size_t from = 0; from < tables.size();) {
    std::size_t to = from;
    std::vector<Room> rooms;
    for (; to < tables.size() && tables[to].depth == tables[from].depth; ++to)
      for (int row = 0; row < tables[to].table->rows(); ++row) {
        Room room;
        if (roomFor(*document.documentLayout(), *tables[to].table, row, room)) rooms.push_back(room);
      }
    from = to;
    if (rooms.empty()) continue;
    if (!changed) document.setUndoRedoEnabled(false);
    changed = true;
    QTextCursor edit(&document);
    edit.beginEditBlock();
    int start = document.characterCount(), end = 0;
    for (const Room& room : rooms) {
      QTextTableCell cell = room.table->cellAt(room.row, room.column);
      QTextTableCellFormat format = cell.format().toTableCellFormat();
      addRoom(*room.table, format, room.extra);
      cell.setFormat(format);
      start = std::min(start, room.table->firstPosition() - 1);
      end = std::max(end, room.table->lastPosition() + 1);
    }
    edit.endEditBlock();
    // Qt's layout keeps a table's cell paddings from its last layout: a cell's new format alone does not move
    // it. One relayout for all the tables changed.
    document.markContentsDirty(start, end - start);
  }
  if (!changed) return;
  document.setUndoRedoEnabled(undo);
  document.setModified(modified);
}
