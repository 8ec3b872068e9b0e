/*
 * Diagonals are drawn in two stages. While a table is filled, markIfAny flags its format as soon
 * as a row brings a diagonal; at each repaint, paint walks the frames down from the root and
 * spends time only on flagged tables. Each cell's box is worked out from the rectangles of its
 * text blocks plus paddings and borders, with rowBottoms supplying the vertical limits. All of
 * this is in document coordinates, and paint shifts the painter and the area by the scroll
 * position so that both match.
 */
#include "richedit/TableDiagonals.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <vector>

#include "richedit/RichTextFormat.h"

namespace {

bool shows(const rtf::Border& border) { return border.style != rtf::BorderStyle::None; }

// A border without a colour is drawn black, and one narrower than a pixel is widened to one.
// Styles other than dotted and dashed come out as a solid line.
QPen penOf(const rtf::Border& border) {
  const QColor colour = border.color ? QColor(border.color->r, border.color->g, border.color->b) : QColor(Qt::black);
  QPen pen(colour, std::max(1.0, RichTextFormat::twipsToPixels(border.width)));
  if (border.style == rtf::BorderStyle::Dotted) pen.setStyle(Qt::DotLine);
  if (border.style == rtf::BorderStyle::Dashed) pen.setStyle(Qt::DashLine);
  return pen;
}

// The cell's own padding wins whenever it is set, even to 0; otherwise the table's common padding
// holds.
double padding(const QTextTable& table, const QTextTableCellFormat& format, QTextFormat::Property side) {
  return format.hasProperty(side) ? format.doubleProperty(side) : table.format().cellPadding();
}

// Where each row of the table ends, in document coordinates: below the content of the cells that end there,
// with their bottom padding (the tallest one's content reaches it, a cell at the bottom ends at it).
std::vector<double> rowBottoms(const QAbstractTextDocumentLayout& layout, const QTextTable& table) {
  std::vector<double> bottoms(static_cast<std::size_t>(table.rows()), 0);
  for (int row = 0; row < table.rows(); ++row)
    for (int column = 0; column < table.columns(); ++column) {
      const QTextTableCell cell = table.cellAt(row, column);
      // cellAt gives the same cell for every position it spans, so only its top left position
      // passes and each cell is measured once.
      if (cell.row() != row || cell.column() != column) continue;
      const QTextTableCellFormat format = cell.format().toTableCellFormat();
      const double bottom = layout.blockBoundingRect(cell.lastCursorPosition().block()).bottom() +
                            padding(table, format, QTextFormat::TableCellBottomPadding) + format.bottomBorder();
      // A cell counts for the last row it spans: one that starts at row 1 with a span of 3 sets
      // the bottom of row 3.
      double& end = bottoms[static_cast<std::size_t>(row + cell.rowSpan() - 1)];
      end = std::max(end, bottom);
    }
  // A row in which no cell ends still holds 0 and takes the bottom of the row before, so {40, 0,
  // 90} becomes {40, 40, 90}. Bottoms therefore never decrease.
  for (std::size_t row = 1; row < bottoms.size(); ++row) bottoms[row] = std::max(bottoms[row], bottoms[row - 1]);
  return bottoms;
}

void paintTable(QPainter& painter, const QAbstractTextDocumentLayout& layout, const QTextTable& table,
                const QRectF& area) {
  // The cast is needed because Qt takes a pointer to a non-const frame; the table is only read.
  const QRectF frame = layout.frameBoundingRect(const_cast<QTextTable*>(&table));
  // This test comes before rowBottoms, which measures every cell of the table.
  if (!frame.intersects(area)) return;
  const std::vector<double> bottoms = rowBottoms(layout, table);
  for (int row = 0; row < table.rows(); ++row)
    for (int column = 0; column < table.columns(); ++column) {
      const QTextTableCell cell = table.cellAt(row, column);
      if (cell.row() != row || cell.column() != column) continue;
      const QTextTableCellFormat format = cell.format().toTableCellFormat();
      rtf::RowFormat definition;
      const std::optional<rtf::CellFormat> own = RichTextFormat::cellOf(format, definition);
      if (!own || (!shows(own->diagonalDown) && !shows(own->diagonalUp))) continue;
      // The cell's box: its content's width and its padding and borders beside, from its row's top to the
      // bottom of its last row.
      const QRectF content = layout.blockBoundingRect(cell.firstCursorPosition().block());
      // The first row starts inside the table's border, and each later row where the one above it
      // ends.
      const double top = row == 0 ? frame.top() + table.format().border() : bottoms[static_cast<std::size_t>(row) - 1];
      const QRectF box(QPointF(content.left() - padding(table, format, QTextFormat::TableCellLeftPadding) -
                                   format.leftBorder(),
                               top),
                       QPointF(content.right() + padding(table, format, QTextFormat::TableCellRightPadding) +
                                   format.rightBorder(),
                               bottoms[static_cast<std::size_t>(row + cell.rowSpan() - 1)]));
      // A table partly in view still has cells outside the area, which are skipped one by one.
      if (!box.intersects(area)) continue;
      if (shows(own->diagonalDown)) {
        painter.setPen(penOf(own->diagonalDown));
        painter.drawLine(box.topLeft(), box.bottomRight());
      }
      if (shows(own->diagonalUp)) {
        painter.setPen(penOf(own->diagonalUp));
        painter.drawLine(box.bottomLeft(), box.topRight());
      }
    }
}

// The walk goes into every child, flagged or not, because a table nested in an unflagged one can
// have diagonals of its own.
void paintFrame(QPainter& painter, const QAbstractTextDocumentLayout& layout, QTextFrame& frame, const QRectF& area) {
  for (QTextFrame* child : frame.childFrames()) {
    const auto* table = qobject_cast<QTextTable*>(child);
    if (table && table->format().boolProperty(TableDiagonals::kProperty)) paintTable(painter, layout, *table, area);
    paintFrame(painter, layout, *child, area);
  }
}

}  // namespace

// This can be called for each row: once one row has set the flag, later calls return at once, and
// a row without diagonals never takes it off.
void TableDiagonals::markIfAny(QTextTable& table, const rtf::RowFormat& row) {
  if (table.format().boolProperty(kProperty)) return;
  if (std::none_of(row.cells.begin(), row.cells.end(), [](const rtf::CellFormat& cell) {
        return shows(cell.diagonalDown) || shows(cell.diagonalUp);
      }))
    return;
  // format() returns a copy, so the flag reaches the table only through setFormat.
  QTextTableFormat format = table.format();
  format.setProperty(kProperty, true);
  table.setFormat(format);
}

void TableDiagonals::paint(QTextEdit& edit, const QRect& area) {
  QTextDocument& document = *edit.document();
  // A document without tables or other frames needs no painter at all.
  if (document.rootFrame()->childFrames().isEmpty()) return;
  const QPointF scrolled(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
  // Qt allows painting on a widget only during its paint event, so this must run within the
  // viewport's.
  QPainter painter(edit.viewport());
  // The clip is set before the translation because `area` is in viewport coordinates. Scrolled
  // down by 300, a point at y 10 of the viewport is y 310 of the document.
  painter.setClipRect(area);
  painter.translate(-scrolled);
  paintFrame(painter, *document.documentLayout(), *document.rootFrame(), QRectF(area).translated(scrolled));
}
