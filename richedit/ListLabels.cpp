#include "richedit/ListLabels.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "richedit/DocumentLists.h"
#include "richedit/OnDemandLayout.h"

namespace {

// As the layouts draw a numbered label: before the first line by a space's width, in the paragraph's font.
void drawLabel(QPainter& painter, const QTextEdit& edit, const QTextBlock& block, QPointF origin,
               const QString& label) {
  const QTextLayout* layout = block.layout();
  const QTextCharFormat charFormat = block.charFormat();
  // Qt's layout takes the paragraph mark's font as it is, the one that lays out only what shows resolves it.
  const bool onDemand = qobject_cast<const OnDemandLayout*>(edit.document()->documentLayout()) != nullptr;
  const QFont font = onDemand ? charFormat.font().resolve(edit.document()->defaultFont()) : charFormat.font();
  const QFontMetrics metrics(font);
  const Qt::LayoutDirection direction = block.textDirection();
  const QRectF text = layout->lineAt(0).naturalTextRect();
  QPointF at = origin.toPoint() + text.topLeft().toPoint();
  if (direction == Qt::RightToLeft) at.rx() += text.width();
  const double width = metrics.horizontalAdvance(label);
  const double space = metrics.horizontalAdvance(QLatin1Char(' '));
  const double left = direction == Qt::LeftToRight ? at.x() - space - width : at.x() + space;

  QTextLayout line(label, font);
  line.setCacheEnabled(true);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setTextDirection(direction);
  line.setTextOption(option);
  line.beginLayout();
  QTextLine first = line.createLine();
  if (first.isValid()) first.setLeadingIncluded(true);
  line.endLayout();
  const QBrush foreground = charFormat.foreground();
  painter.setPen(QPen(foreground == Qt::NoBrush ? edit.palette().text() : foreground, 0));
  line.draw(&painter, QPointF(left, at.y()));
}

// Whether all that follows `block` lies below it: in the text outside tables, or at the start of a row of a
// table that is not inside another (the later cells of a row can lie higher than its earlier cells' ends).
bool nothingAfterIsHigher(const QTextDocument& document, const QTextBlock& block) {
  const QTextFrame* frame = document.frameAt(block.position());
  if (frame == document.rootFrame()) return true;
  const auto* table = qobject_cast<const QTextTable*>(frame);
  if (!table || table->parentFrame() != document.rootFrame()) return false;
  const QTextTableCell cell = table->cellAt(block.position());
  return cell.column() == 0 && cell.firstPosition() == block.position();
}

}  // namespace

void ListLabels::paint(QTextEdit& edit, const QRect& area) {
  QTextDocument& document = *edit.document();
  if (!DocumentLists::hasOwnLabels(document)) return;
  QAbstractTextDocumentLayout& layout = *document.documentLayout();
  const QPointF scroll(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
  const QRectF shown = QRectF(area).translated(scroll);
  // From the first block that reaches into what is shown; in a table that can be a block of an earlier cell.
  QTextBlock block = edit.cursorForPosition(area.topLeft()).block();
  while (block.previous().isValid() && layout.blockBoundingRect(block.previous()).bottom() >= shown.top())
    block = block.previous();

  QPainter painter(edit.viewport());
  painter.setClipRect(area);
  painter.translate(-scroll);
  painter.setRenderHint(QPainter::Antialiasing);
  for (; block.isValid(); block = block.next()) {
    const QRectF bounds = layout.blockBoundingRect(block);
    if (bounds.top() > shown.bottom() && nothingAfterIsHigher(document, block)) break;
    if (!block.textList() || !block.layout() || block.layout()->lineCount() == 0 || !bounds.intersects(shown))
      continue;
    const QString label = DocumentLists::ownLabel(block);
    if (!label.isEmpty()) drawLabel(painter, edit, block, bounds.topLeft(), label);
  }
}
