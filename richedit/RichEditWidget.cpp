#include "richedit/RichEditWidget.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "richedit/RichClipboard.h"

void RichEditWidget::keyPressEvent(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

QMimeData* RichEditWidget::createMimeDataFromSelection() const {
  return RichClipboard::mimeData(textCursor().selection(), *document());
}

bool RichEditWidget::canInsertFromMimeData(const QMimeData* source) const {
  return !RichClipboard::rtf(*source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void RichEditWidget::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source) return;
  QTextCursor cursor = textCursor();
  const QByteArray rtf = RichClipboard::rtf(*source);
  if (!rtf.isEmpty() && RichClipboard::insertRtf(cursor, rtf)) {
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QTextEdit::insertFromMimeData(source);
}
