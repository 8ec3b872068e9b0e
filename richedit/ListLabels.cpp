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
#include <optional>

#include "richedit/DocumentLists.h"
#include "richedit/OnDemandLayout.h"

namespace {

// The format of the selection that covers the label of `block`, as the layouts choose it (the last that takes the
// paragraph's first character); none when no selection does.
std::optional<QTextCharFormat> labelSelection(const QTextEdit& edit, const QTextBlock& block) {
  std::optional<QTextCharFormat> chosen;
  auto consider = [&](const QTextCursor& cursor, const QTextCharFormat& format) {
    if (cursor.selectionStart() <= block.position() && cursor.selectionEnd() > block.position()) chosen = format;
  };
  for (const QTextEdit::ExtraSelection& extra : edit.extraSelections()) consider(extra.cursor, extra.format);
  const QTextCursor cursor = edit.textCursor();
  if (cursor.hasSelection()) {
    // The colours the text widget gives its own selection.
    const QPalette::ColorGroup group = edit.hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat format;
    format.setBackground(edit.palette().brush(group, QPalette::Highlight));
    format.setForeground(edit.palette().brush(group, QPalette::HighlightedText));
    consider(cursor, format);
  }
  return chosen;
}

// As the layouts draw a numbered label: before the first line by a space's width, in the paragraph's font, on
// the selection's background where a selection covers it.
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

  if (const std::optional<QTextCharFormat> selection = labelSelection(edit, block)) {
    painter.setPen(QPen(selection->foreground(), 0));
    painter.fillRect(QRectF(left, at.y(), width, metrics.height()), selection->background());
  } else {
    const QBrush foreground = charFormat.foreground();
    painter.setPen(QPen(foreground == Qt::NoBrush ? edit.palette().text() : foreground, 0));
  }
  ListLabels::drawText(painter, label, font, direction, QPointF(left, at.y()));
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

void ListLabels::drawText(QPainter& painter, const QString& label, const QFont& font, Qt::LayoutDirection direction,
                          QPointF at) {
  QTextLayout text(label, font);
  text.setCacheEnabled(true);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setTextDirection(direction);
  text.setTextOption(option);
  text.beginLayout();
  QTextLine line = text.createLine();
  if (line.isValid()) line.setLeadingIncluded(true);
  text.endLayout();
  text.draw(&painter, at);
}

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
