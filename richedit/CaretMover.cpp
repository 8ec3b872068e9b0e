#include "richedit/CaretMover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <cmath>

#include "richedit/OnDemandLayout.h"

CaretMover::CaretMover(QTextEdit& edit) : QObject(&edit), edit_(edit) {
  // The editor's text control asks to scroll to, and to repaint, where it takes the caret to be; in a paragraph
  // laid out in pieces that is the paragraph's top.
  QObject* control = nullptr;
  for (QObject* child : edit.children())
    if (qstrcmp(child->metaObject()->className(), "QWidgetTextControl") == 0) control = child;
  if (!control) return;
  control_ = control;
  disconnect(control, SIGNAL(visibilityRequest(QRectF)), &edit, nullptr);
  connect(control, SIGNAL(visibilityRequest(QRectF)), this, SLOT(ensureVisible(QRectF)));
  connect(control, SIGNAL(updateRequest(QRectF)), this, SLOT(repaint()));
  control->installEventFilter(this);
  edit.viewport()->installEventFilter(this);
  connect(&edit, &QTextEdit::cursorPositionChanged, this, &CaretMover::showCaret);
}

// The text control's caret blinks by repainting where it asks the paragraph's own layout the caret to be, which
// in a paragraph laid out in pieces costs the whole paragraph after each edit: there the caret blinks here.
bool CaretMover::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    doubleClicked_.start();
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (watched == edit_.viewport() && mouse->button() == Qt::LeftButton && selectWord(mouse->position().toPoint()))
      return true;
  }
  // The control's other timer ends the time in which a third click selects the paragraph: it passes.
  const bool tripleClickTime =
      doubleClicked_.isValid() && doubleClicked_.elapsed() < 2 * QApplication::doubleClickInterval();
  if (watched == control_ && event->type() == QEvent::Timer && caretInPieces() && !tripleClickTime) {
    if (!blink_.isActive()) showCaret();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void CaretMover::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) return QObject::timerEvent(event);
  OnDemandLayout* layout = this->layout();
  if (!layout || !caretInPieces()) {
    blink_.stop();
    if (layout) layout->setCaret(OnDemandLayout::kCaretOfContext);
    return;
  }
  caretOn_ = !caretOn_;
  layout->setCaret(caretOn_ && edit_.hasFocus() ? edit_.textCursor().position() : -1);
  edit_.viewport()->update();
}

void CaretMover::showCaret() {
  OnDemandLayout* layout = this->layout();
  if (!layout) return;
  if (!caretInPieces()) {
    if (blink_.isActive()) {
      blink_.stop();
      layout->setCaret(OnDemandLayout::kCaretOfContext);
    }
    return;
  }
  caretOn_ = true;
  layout->setCaret(edit_.hasFocus() ? edit_.textCursor().position() : -1);
  if (QApplication::cursorFlashTime() > 0) blink_.start(QApplication::cursorFlashTime() / 2, this);
  edit_.viewport()->update();
}

OnDemandLayout* CaretMover::layout() const { return qobject_cast<OnDemandLayout*>(edit_.document()->documentLayout()); }

bool CaretMover::caretInPieces() const {
  const OnDemandLayout* layout = this->layout();
  const QTextCursor cursor = edit_.textCursor();
  return layout && (layout->inPieces(cursor.block()) || layout->inPieces(edit_.document()->findBlock(cursor.anchor())));
}

bool CaretMover::keyPress(const QKeyEvent& event) {
  OnDemandLayout* layout = this->layout();
  if (!layout || !layout->anyInPieces()) return false;
  const bool editable = !edit_.isReadOnly();
  if (edit_.isReadOnly() && !(edit_.textInteractionFlags() & Qt::TextSelectableByKeyboard)) return false;
  using Key = QKeySequence::StandardKey;
  const auto is = [&event](Key key) { return event.matches(key); };
  const auto mode = [](bool select) { return select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor; };
  // Up, Down and pages cross into and out of long paragraphs from anywhere in the document.
  if (is(Key::MoveToNextLine) || is(Key::SelectNextLine)) return moveVertically(true, false, mode(is(Key::SelectNextLine)));
  if (is(Key::MoveToPreviousLine) || is(Key::SelectPreviousLine))
    return moveVertically(false, false, mode(is(Key::SelectPreviousLine)));
  if (is(Key::MoveToNextPage) || is(Key::SelectNextPage)) return moveVertically(true, true, mode(is(Key::SelectNextPage)));
  if (is(Key::MoveToPreviousPage) || is(Key::SelectPreviousPage))
    return moveVertically(false, true, mode(is(Key::SelectPreviousPage)));
  if (!layout->inPieces(edit_.textCursor().block())) return false;
  if (is(Key::MoveToStartOfLine) || is(Key::SelectStartOfLine)) return moveAlongLine(false, mode(is(Key::SelectStartOfLine)));
  if (is(Key::MoveToEndOfLine) || is(Key::SelectEndOfLine)) return moveAlongLine(true, mode(is(Key::SelectEndOfLine)));
  if (is(Key::MoveToNextChar) || is(Key::SelectNextChar)) return moveHorizontally(true, false, mode(is(Key::SelectNextChar)));
  if (is(Key::MoveToPreviousChar) || is(Key::SelectPreviousChar))
    return moveHorizontally(false, false, mode(is(Key::SelectPreviousChar)));
  if (is(Key::MoveToNextWord) || is(Key::SelectNextWord)) return moveHorizontally(true, true, mode(is(Key::SelectNextWord)));
  if (is(Key::MoveToPreviousWord) || is(Key::SelectPreviousWord))
    return moveHorizontally(false, true, mode(is(Key::SelectPreviousWord)));
  if (editable && event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) return backspace();
  const QString text = event.text();
  if (editable && !text.isEmpty() && text.at(0).isPrint() && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return type(text);
  if (editable && is(Key::Delete)) return deleteTo(true, false);
  if (editable && is(Key::DeleteEndOfWord)) return deleteTo(true, true);
  if (editable && is(Key::DeleteStartOfWord)) return deleteTo(false, true);
  return false;
}

void CaretMover::place(QTextCursor& cursor, int position, QTextCursor::MoveMode mode) {
  columnAt_ = -1;  // any other move takes the column from where the caret lands
  const int anchor = mode == QTextCursor::KeepAnchor ? cursor.anchor() : position;
  quietly([&](QTextCursor& shown) {
    shown.setPosition(anchor);
    shown.setPosition(position, QTextCursor::KeepAnchor);
  }, Typing::None);
  cursor = edit_.textCursor();
}

// Inside an edit block the cursor does not ask the paragraph's own layout for its column, which would lay out the
// whole paragraph; the editor's cursor is given the change directly, and shown here.
void CaretMover::quietly(const std::function<void(QTextCursor&)>& change, Typing typing) {
  QTextDocument* document = edit_.document();
  QTextCursor cursor = edit_.textCursor();
  const bool join = typing != Typing::None && typing == typed_ && typedAt_ == cursor.position() &&
                    !cursor.hasSelection() && typedSteps_ == document->availableUndoSteps();
  if (join) cursor.joinPreviousEditBlock();
  else cursor.beginEditBlock();
  change(cursor);
  cursor.endEditBlock();
  typed_ = typing;
  if (typing != Typing::None) {
    typedAt_ = cursor.position();
    typedSteps_ = document->availableUndoSteps();
  } else {
    edit_.setTextCursor(cursor);
  }
  ensureVisible(QRectF());
  showCaret();
}

bool CaretMover::moveVertically(bool down, bool page, QTextCursor::MoveMode mode) {
  OnDemandLayout* layout = this->layout();
  QTextCursor cursor = edit_.textCursor();
  const int position = cursor.position();
  OnDemandLayout::Line line = layout->lineAt(position);
  if (!line.valid()) return false;
  if (columnAt_ != position) column_ = layout->caretRect(position).left();
  const auto top = [](const OnDemandLayout::Line& at) { return at.layout->position().y() + at.line().y(); };
  const auto step = [&](const OnDemandLayout::Line& at) { return down ? layout->lineBelow(at) : layout->lineAbove(at); };
  bool moved = false;
  if (!page) {
    const OnDemandLayout::Line next = step(line);
    moved = next.valid();
    if (moved) line = next;
  } else {
    // As the editor pages elsewhere: lines on until a page's height is passed, then one back, and the view a page on.
    const double height = edit_.viewport()->height();
    double last = top(line), distance = 0;
    do {
      const double y = top(line);
      distance += std::abs(y - last);
      last = y;
      const OnDemandLayout::Line next = step(line);
      moved = next.valid();
      if (moved) line = next;
    } while (moved && distance < height);
    if (moved) {
      const OnDemandLayout::Line back = down ? layout->lineAbove(line) : layout->lineBelow(line);
      if (back.valid()) line = back;
      QScrollBar* bar = edit_.verticalScrollBar();
      bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
    }
  }
  const int target = line.offset + line.line().xToCursor(column_ - line.layout->position().x());
  const double column = column_;
  place(cursor, target, mode);
  column_ = column;
  columnAt_ = edit_.textCursor().position();
  return true;
}

bool CaretMover::moveAlongLine(bool toEnd, QTextCursor::MoveMode mode) {
  QTextCursor cursor = edit_.textCursor();
  const OnDemandLayout::Line line = layout()->lineAt(cursor.position());
  if (!line.valid()) return false;
  int target = line.start();
  if (toEnd) {
    target = line.end();
    const QTextBlock block = cursor.block();
    const int blockEnd = block.position() + block.length() - 1;
    // A wrapped line ends before the space it broke at, as elsewhere in the editor.
    if (target >= blockEnd) target = blockEnd;
    else if (target > line.start() && edit_.document()->characterAt(target - 1).isSpace()) --target;
  }
  place(cursor, target, mode);
  return true;
}

bool CaretMover::moveHorizontally(bool forward, bool word, QTextCursor::MoveMode mode) {
  QTextCursor cursor = edit_.textCursor();
  const QTextLayout::CursorMode unit = word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
  int target = 0;
  if (!word && mode == QTextCursor::MoveAnchor && cursor.hasSelection())
    target = forward ? cursor.selectionEnd() : cursor.selectionStart();  // the selection gives way to its edge
  else
    target = forward ? layout()->nextCursorPosition(cursor.position(), unit)
                     : layout()->previousCursorPosition(cursor.position(), unit);
  place(cursor, target, mode);
  return true;
}

bool CaretMover::deleteTo(bool forward, bool word) {
  QTextCursor cursor = edit_.textCursor();
  if (!cursor.hasSelection()) {
    const QTextLayout::CursorMode unit = word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    const int position = cursor.position();
    const int to = forward ? layout()->nextCursorPosition(position, unit) : layout()->previousCursorPosition(position, unit);
    if (to == position) return true;
    cursor.setPosition(to, QTextCursor::KeepAnchor);
  }
  columnAt_ = -1;
  const int anchor = cursor.anchor(), position = cursor.position();
  quietly([&](QTextCursor& shown) {
    shown.setPosition(anchor);
    shown.setPosition(position, QTextCursor::KeepAnchor);
    shown.removeSelectedText();
  }, Typing::None);
  return true;
}

bool CaretMover::type(const QString& text) {
  columnAt_ = -1;
  quietly([&](QTextCursor& cursor) {
    if (edit_.overwriteMode() && !cursor.hasSelection() && !cursor.atBlockEnd())
      cursor.setPosition(layout()->nextCursorPosition(cursor.position(), QTextLayout::SkipCharacters),
                         QTextCursor::KeepAnchor);
    cursor.insertText(text);
  }, Typing::Characters);
  return true;
}

// Backspace at a paragraph's start joins or unindents as the editor does; elsewhere it deletes a character.
bool CaretMover::backspace() {
  const QTextCursor cursor = edit_.textCursor();
  if (cursor.atBlockStart() && !cursor.hasSelection()) return false;
  columnAt_ = -1;
  quietly([](QTextCursor& shown) { shown.deletePreviousChar(); }, Typing::Backspaces);
  return true;
}

// As the editor scrolls to what it is asked to show, the caret's true place taken where its own is wrong.
void CaretMover::ensureVisible(const QRectF& requested) {
  QRectF wanted = requested;
  if (caretInPieces()) wanted = layout()->caretRect(edit_.textCursor().position()).adjusted(-5, 0, 5, 0);
  const QRect rect = wanted.toRect();
  QScrollBar* horizontal = edit_.horizontalScrollBar();
  QScrollBar* vertical = edit_.verticalScrollBar();
  const int width = edit_.viewport()->width();
  const int height = edit_.viewport()->height();
  if (rect.x() < horizontal->value())
    horizontal->setValue(rect.x() - rect.width());
  else if (rect.x() + rect.width() > horizontal->value() + width)
    horizontal->setValue(rect.x() + rect.width() - width);
  if (rect.y() < vertical->value())
    vertical->setValue(rect.y());
  else if (rect.y() + rect.height() > vertical->value() + height)
    vertical->setValue(rect.y() + rect.height() - height);
}

// The text control repaints the rectangles it takes the caret and the selection to fill; in a paragraph laid out
// in pieces they are elsewhere, and a screen of it paints in a few milliseconds.
void CaretMover::repaint() {
  if (caretInPieces()) edit_.viewport()->update();
}

// A double click selects the word as the editor does, found in the text around it: the editor would analyse the
// whole paragraph for it.
bool CaretMover::selectWord(const QPoint& at) {
  OnDemandLayout* layout = this->layout();
  if (!layout) return false;
  const int position = edit_.cursorForPosition(at).position();
  const QTextDocument* document = edit_.document();
  const QTextBlock block = document->findBlock(position);
  if (!layout->inPieces(block)) return false;
  const int from = std::max(block.position(), position - 512);
  const int to = std::min(block.position() + block.length() - 1, position + 512);
  QString around(to - from, Qt::Uninitialized);
  for (int i = from; i < to; ++i) around[i - from] = document->characterAt(i);
  QTextDocument window;
  QTextCursor word(&window);
  word.insertText(around);
  word.setPosition(position - from);
  word.select(QTextCursor::WordUnderCursor);
  const int anchor = from + word.anchor(), end = from + word.position();
  columnAt_ = -1;
  quietly([&](QTextCursor& shown) {
    shown.setPosition(anchor);
    shown.setPosition(end, QTextCursor::KeepAnchor);
  }, Typing::None);
  return true;
}

