#include "richedit/RichEditWidget.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

#include "components/TBusyProgress.h"
#include "richedit/RichClipboard.h"
#include "richedit/RichEditStream.h"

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
  if (insertLargeText(*source)) return;
  QTextCursor cursor = textCursor();
  const QByteArray rtf = RichClipboard::rtf(*source);
  if (!rtf.isEmpty() && RichClipboard::insertRtf(cursor, rtf)) {
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QTextEdit::insertFromMimeData(source);
}

// Qt lays out the whole of a text inserted into the shown document before anything else can happen (minutes for
// tens of megabytes). A large plain text goes instead into a copy of the document that no layout follows, which
// then takes the shown one's place, so that only what shows is laid out at once, as after opening a file. The
// copy starts a new undo history.
bool RichEditWidget::insertLargeText(const QMimeData& source) {
  if (!source.hasText() || source.hasHtml() || !RichClipboard::rtf(source).isEmpty()) return false;
  const QString text = source.text();
  if (text.size() < kLargeText) return false;
  const QTextCursor shown = textCursor();
  std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->setUndoRedoEnabled(false);
  QTextCursor cursor(copy.get());
  cursor.setPosition(shown.anchor());
  cursor.setPosition(shown.position(), QTextCursor::KeepAnchor);
  TBusyProgress busy("");
  cursor.beginEditBlock();
  for (qsizetype at = 0; at < text.size() && !busy.Cancelled(); at += kLargeText) {
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(text.sliced(at, std::min(kLargeText, text.size() - at))));
    busy.Step(static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(text.size()));
  }
  cursor.endEditBlock();
  if (busy.Cancelled()) return true;  // Esc: nothing pasted
  copy->setUndoRedoEnabled(document()->isUndoRedoEnabled());
  copy->setModified(true);
  RichEditStream::ReplaceDocument(*this, std::move(copy));
  setTextCursor(cursor);
  ensureCursorVisible();
  return true;
}
