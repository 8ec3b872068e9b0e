#include "richedit/TableNeighbours.h"

#include <QBrush>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "richedit/KeptRtf.h"

// Qt's layout shows an empty block before a table when its format has a background of its own; a clear one
// paints nothing, and paragraphs have no background in RTF that a save would write.
void TableNeighbours::markBeforeTable(const QTextBlock& block) {
  if (block.length() != 1 || block.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) return;
  QTextBlockFormat format;
  format.setBackground(QBrush(Qt::NoBrush));
  QTextCursor(block).mergeBlockFormat(format);
}

bool TableNeighbours::holdsParagraph(const QTextBlock& block) {
  return block.length() > 1 || block.blockFormat().hasProperty(QTextFormat::BackgroundBrush);
}

bool TableNeighbours::isHiddenAfterTable(const QTextBlock& block) {
  return block.length() == 1 && !KeptRtf::of(block.blockFormat());
}

bool TableNeighbours::hidesCaret(const QTextBlock& block) {
  if (block.length() != 1 || holdsParagraph(block) || !block.next().isValid() || !block.previous().isValid())
    return false;
  const QTextDocument& document = *block.document();
  const QTextFrame* frame = document.frameAt(block.position());
  const auto* table = qobject_cast<const QTextTable*>(document.frameAt(block.previous().position()));
  return table && table != frame && table->parentFrame() == frame;
}
