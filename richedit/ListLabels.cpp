/*
 * Paints list labels over an already laid out text widget. For each shown list item with a label
 * of its own, the label is placed beside the first line's text, coloured by the selection or the
 * paragraph, and drawn as a small text layout. The painter works in document coordinates, shifted
 * by the scroll bars, so block bounds can be used as they are.
 */
#include "richedit/ListLabels.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <optional>

#include "richedit/DocumentLists.h"
#include "richedit/OnDemandLayout.h"
#include "richedit/ShownBlocks.h"

namespace {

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
  // The block's origin and the line's offset are rounded one by one, as drawListLabel does, so
  // that both kinds of label land on the same pixels.
  QPointF at = origin.toPoint() + text.topLeft().toPoint();
  if (direction == Qt::RightToLeft) at.rx() += text.width();
  const double width = metrics.horizontalAdvance(label);
  const double space = metrics.horizontalAdvance(QLatin1Char(' '));
  // With text at x = 40, a space of 4 and a label 12 wide, a left-to-right label starts at 24; a
  // right-to-left one starts a space past the text's right edge.
  const double left = direction == Qt::LeftToRight ? at.x() - space - width : at.x() + space;

  if (const std::optional<QTextCharFormat> selection = ShownBlocks::selectionAt(edit, block.position())) {
    painter.setPen(QPen(selection->foreground(), 0));
    painter.fillRect(QRectF(left, at.y(), width, metrics.height()), selection->background());
  } else {
    const QBrush foreground = charFormat.foreground();
    painter.setPen(QPen(foreground == Qt::NoBrush ? edit.palette().text() : foreground, 0));
  }
  ListLabels::drawText(painter, label, font, direction, QPointF(left, at.y()));
}

}  // namespace

void ListLabels::drawText(QPainter& painter, const QString& label, const QFont& font, Qt::LayoutDirection direction,
                          QPointF at) {
  QTextLayout text(label, font);
  text.setCacheEnabled(true);
  // AlignAbsolute keeps the label at the left of `at` for right-to-left text too, which would
  // otherwise mirror the alignment.
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setTextDirection(direction);
  text.setTextOption(option);
  text.beginLayout();
  QTextLine line = text.createLine();
  // The on-demand layout's own lines include the leading as well, so label and text share a
  // baseline.
  if (line.isValid()) line.setLeadingIncluded(true);
  text.endLayout();
  text.draw(&painter, at);
}

void ListLabels::paint(QTextEdit& edit, const QRect& area) {
  if (!DocumentLists::hasOwnLabels(*edit.document())) return;
  QPainter painter(edit.viewport());
  // The clip comes before the translation because `area` is in the viewport's coordinates.
  painter.setClipRect(area);
  painter.translate(-edit.horizontalScrollBar()->value(), -edit.verticalScrollBar()->value());
  painter.setRenderHint(QPainter::Antialiasing);
  ShownBlocks::forEach(edit, area, [&](const QTextBlock& block, const QRectF& bounds) {
    if (!block.textList()) return;
    const QString label = DocumentLists::ownLabel(block);
    if (!label.isEmpty()) drawLabel(painter, edit, block, bounds.topLeft(), label);
  });
}
