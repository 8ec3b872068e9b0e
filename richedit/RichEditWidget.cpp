#include "richedit/RichEditWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QMimeData>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "components/TBusyProgress.h"
#include "components/TClipboard.h"
#include "richedit/CaretMover.h"
#include "richedit/DocumentLists.h"
#include "richedit/DocumentNotes.h"
#include "richedit/ListLabels.h"
#include "richedit/TableDiagonals.h"
#include "richedit/RichClipboard.h"
#include "richedit/RichEditStream.h"
#include "richedit/RichTextFormat.h"
#include "richedit/TabLeaders.h"
#include "richedit/TableNeighbours.h"

RichEditWidget::RichEditWidget(QWidget* parent) : QTextEdit(parent), caretMover_(new CaretMover(*this)) {
  DocumentNotes::show(*document());
  connect(this, &QTextEdit::currentCharFormatChanged, this, &RichEditWidget::leaveMark);
}

// The cursor beside a mark would type with the mark's format: a note of its own, raised, with the note's tip;
// beside a picture, with the picture's, which has no font: the editor's default font, not the text's.
void RichEditWidget::leaveMark(const QTextCharFormat& format) {
  // With a selection, setting the format would format the selected text.
  if (textCursor().hasSelection()) return;
  if (DocumentNotes::carriesNote(format)) {
    setCurrentCharFormat(DocumentNotes::withoutNote(format));
  } else if (format.isImageFormat()) {
    setCurrentCharFormat(textFormatBeside(textCursor()));
  }
}

// The format of the text nearest before the cursor in its paragraph, or else nearest after it, or else the
// paragraph's own.
QTextCharFormat RichEditWidget::textFormatBeside(const QTextCursor& cursor) {
  const QTextBlock block = cursor.block();
  std::optional<QTextCharFormat> before;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (fragment.charFormat().isImageFormat()) continue;
    if (fragment.position() >= cursor.position()) return before.value_or(fragment.charFormat());
    before = fragment.charFormat();
  }
  if (before) return *before;
  const QTextCharFormat own = block.charFormat();
  return own.isImageFormat() ? QTextCharFormat() : own;
}

bool RichEditWidget::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && showNote(static_cast<const QHelpEvent&>(*event))) return true;
  return QTextEdit::viewportEvent(event);
}

// Labels that Qt's lists cannot show (numbers from elsewhere than 1), cells' diagonals and tab leaders, which
// Qt's layouts do not draw, go over what the layout drew.
void RichEditWidget::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  ListLabels::paint(*this, event->rect());
  TableDiagonals::paint(*this, event->rect());
  TabLeaders::paint(*this, event->rect());
}

// The note of the mark under the pointer, as its tool tip.
bool RichEditWidget::showNote(const QHelpEvent& event) {
  const int near = cursorForPosition(event.pos()).position();
  for (const int at : {near - 1, near}) {
    if (at < 0) continue;
    QTextCursor before(document());
    before.setPosition(at);
    QTextCursor after = before;
    if (!after.movePosition(QTextCursor::NextCharacter)) continue;
    const QTextCharFormat format = after.charFormat();  // the format of the character between them
    if (!DocumentNotes::isNote(format) || format.toolTip().isEmpty()) continue;
    const QRect mark = cursorRect(before).united(cursorRect(after));
    if (!mark.contains(event.pos())) continue;
    QToolTip::showText(event.globalPos(), format.toolTip(), viewport(), mark);
    return true;
  }
  return false;
}

void RichEditWidget::keyPressEvent(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  const bool removes =
      event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut);
  const int revision = document()->revision();
  const DocumentLists::Near before = removes ? listsAtSelection() : DocumentLists::Near{};
  if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    event->accept();
  } else if (caretMover_->keyPress(*event)) {  // in a long paragraph
    event->accept();
  } else if (event->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
    insertParagraph();
    event->accept();
  } else {
    const QTextCursor before = textCursor();
    QTextEdit::keyPressEvent(event);
    if (landedInHiddenBlock(*event)) QTextEdit::keyPressEvent(event);
    if (event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::MoveToPreviousLine))
      enterTableUnder(before);
  }
  if (removes && document()->revision() != revision) joinListsAsRead(before);
}

// Qt moves the caret from a line above or below a table into the table's first or last cell; a word processor,
// into the cell under the caret's column, as it moves within the table.
void RichEditWidget::enterTableUnder(const QTextCursor& before) {
  const QTextCursor after = textCursor();
  const auto* table = qobject_cast<const QTextTable*>(document()->frameAt(after.position()));
  if (!table || document()->frameAt(before.position()) == table) return;
  const QRect from = cursorRect(before), to = cursorRect(after);
  const int under = cursorForPosition(QPoint(from.center().x(), to.center().y())).position();
  if (document()->frameAt(under) != table || table->cellAt(under).row() != table->cellAt(after.position()).row())
    return;
  QTextCursor cursor = after;
  cursor.setPosition(under);
  setTextCursor(cursor);
}

// Qt keeps an empty block after a table that its layout does not show: a move by line or character into it
// goes on as far again, out of it, as word processors move the caret from the table to the paragraph after it.
bool RichEditWidget::landedInHiddenBlock(const QKeyEvent& event) const {
  using Key = QKeySequence::StandardKey;
  static constexpr Key kMoves[] = {Key::MoveToNextLine,  Key::SelectNextLine,  Key::MoveToPreviousLine,
                                   Key::SelectPreviousLine, Key::MoveToNextChar, Key::SelectNextChar,
                                   Key::MoveToPreviousChar, Key::SelectPreviousChar};
  return TableNeighbours::hidesCaret(textCursor().block()) &&
         std::any_of(std::begin(kMoves), std::end(kMoves), [&](Key key) { return event.matches(key); });
}

// Qt's own Enter gives an empty paragraph the editor's default look and, when that changed it, adds no
// paragraph: a blank line typed between formatted paragraphs took the look away, and text typed after it came
// in the editor's font. Here a new paragraph always comes, shaped like the one it splits; only an empty list
// item ends its list instead, as in word processors: it goes back to the margin and keeps its look otherwise.
void RichEditWidget::insertParagraph() {
  QTextCursor cursor = textCursor();
  QTextBlockFormat format = cursor.blockFormat();
  if (cursor.currentList() && !cursor.hasSelection() && cursor.block().length() == 1) {
    format.setObjectIndex(-1);
    for (const int indent : {int(QTextFormat::BlockLeftMargin), int(QTextFormat::TextIndent), int(QTextFormat::BlockIndent),
                             int(RichTextFormat::kLevelLeftIndent), int(RichTextFormat::kListFirstIndent)})
      format.clearProperty(indent);
    cursor.setBlockFormat(format);
  } else {
    format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    cursor.insertBlock(format, cursor.charFormat());
  }
  setTextCursor(cursor);
  ensureCursorVisible();
}

// What a deletion leaves can split a list that a reading of the saved file makes one (an item gone from between
// two parts of a sublist), or join two: the items go into the lists they will read in, in the same step to undo.
DocumentLists::Near RichEditWidget::listsAtSelection() const {
  const QTextCursor selection = textCursor();
  return DocumentLists::near(*document(), selection.selectionStart(), selection.selectionEnd());
}

void RichEditWidget::joinListsAsRead(const DocumentLists::Near& before) {
  const DocumentLists::Near after = listsAtSelection();
  QTextCursor cursor(document());
  cursor.joinPreviousEditBlock();
  DocumentLists::joinAfterEdit(*document(), before, after);
  cursor.endEditBlock();
}

QMimeData* RichEditWidget::createMimeDataFromSelection() const {
  const QTextCursor selection = textCursor();
  return RichClipboard::mimeData(selection.selection(), *document(), selection.selectionStart(),
                                 selection.selectionEnd());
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
  if (rtf.isEmpty() && pastePlainText(*source)) return;
  QTextEdit::insertFromMimeData(source);
}

// A plain text is fetched once and kept: another program's clipboard on a connection and thread of its own
// (TClipboard::Text), then inserted from here. A short one goes in as Qt's own paste puts plain text in. Qt lays
// out the whole of a text inserted into the shown document before anything else can happen (minutes for tens
// of megabytes): a large one goes instead into a copy of the document that no layout follows, which then takes
// the shown one's place, so that only what shows is laid out at once, as after opening a file. The copy starts
// a new undo history.
bool RichEditWidget::pastePlainText(const QMimeData& source) {
  // What Qt's paste would read before the plain text stays with it.
  if (!source.hasText() || source.hasHtml() || source.hasFormat(QStringLiteral("text/markdown")) ||
      source.hasFormat(QStringLiteral("application/x-qrichtext"))) {
    return false;
  }
  TBusyProgress busy("");
  QString text;
  const bool clipboard = &source == QApplication::clipboard()->mimeData();
  switch (clipboard ? TClipboard::Text(text) : TClipboard::Fetch::NotFetched) {
    case TClipboard::Fetch::Cancelled: return true;  // Esc: nothing pasted
    case TClipboard::Fetch::NotFetched: text = source.text(); break;
    case TClipboard::Fetch::Fetched: break;
  }
  if (text.size() < kLargeText) {
    QMimeData plain;
    plain.setText(text);
    QTextEdit::insertFromMimeData(&plain);
    return true;
  }
  const QTextCursor shown = textCursor();
  std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->setUndoRedoEnabled(false);
  QTextCursor cursor(copy.get());
  cursor.setPosition(shown.anchor());
  cursor.setPosition(shown.position(), QTextCursor::KeepAnchor);
  cursor.beginEditBlock();
  for (qsizetype at = 0; at < text.size() && !busy.Cancelled(); at += kPastePiece) {
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(text.sliced(at, std::min(kPastePiece, text.size() - at))));
    busy.Step(static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(text.size()));
  }
  cursor.endEditBlock();
  // The copy takes the shown one's place in one step (its paragraphs' heights estimated): the window lives
  // right before it.
  if (!busy.Breathe()) return true;  // Esc: nothing pasted
  copy->setUndoRedoEnabled(document()->isUndoRedoEnabled());
  copy->setModified(true);
  RichEditStream::ReplaceDocument(*this, std::move(copy));
  setTextCursor(cursor);
  ensureCursorVisible();
  return true;
}
