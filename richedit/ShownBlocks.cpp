#include "richedit/ShownBlocks.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "richedit/OnDemandLayout.h"
#include "richedit/ParagraphPieces.h"

namespace {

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

void ShownBlocks::forEach(const QTextEdit& edit, const QRect& area,
                          const std::function<void(const QTextBlock&, const QRectF&)>& visit) {
  const QTextDocument& document = *edit.document();
  QAbstractTextDocumentLayout& layout = *document.documentLayout();
  const QPointF scroll(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
  const QRectF shown = QRectF(area).translated(scroll);
  // From the first block that reaches into what is shown; in a table that can be a block of an earlier cell.
  // Without tables it is the one at the top, and asking the on-demand layout for blocks above would lay them out.
  QTextBlock block = edit.cursorForPosition(area.topLeft()).block();
  const bool onDemand = qobject_cast<const OnDemandLayout*>(&layout) != nullptr;
  while (!onDemand && block.previous().isValid() && layout.blockBoundingRect(block.previous()).bottom() >= shown.top())
    block = block.previous();
  for (; block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    const bool laidOut = lines && lines->lineCount() > 0;
    // The on-demand layout has laid out what it painted; asking for more would lay out more, and move what shows.
    if (onDemand && !laidOut && !ParagraphPieces::of(block)) break;
    const QRectF bounds = onDemand ? (laidOut ? QRectF(lines->position(), lines->boundingRect().size()) : QRectF())
                                   : layout.blockBoundingRect(block);
    if ((laidOut || !onDemand) && bounds.top() > shown.bottom() && nothingAfterIsHigher(document, block)) break;
    if (!laidOut || !bounds.intersects(shown)) continue;
    visit(block, bounds);
  }
}

std::optional<QTextCharFormat> ShownBlocks::selectionAt(const QTextEdit& edit, int position) {
  std::optional<QTextCharFormat> chosen;
  auto consider = [&](const QTextCursor& cursor, const QTextCharFormat& format) {
    if (cursor.selectionStart() <= position && cursor.selectionEnd() > position) chosen = format;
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
