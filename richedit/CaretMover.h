#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QRectF>
#include <QTextCursor>
#include <functional>

class OnDemandLayout;
class QKeyEvent;
class QTextEdit;

// Moves the caret, scrolls to it and repaints it where the document holds a paragraph laid out in pieces: the
// editor's own moves know only a paragraph's one layout, which such a paragraph does not use (laying it out whole
// costs the whole paragraph on every key). Lines up and down, pages, line starts and ends, characters and words,
// and deleting by them, as the editor does them elsewhere; in such a paragraph also typing and Backspace, a double
// click's word, and the caret's blinking, since the editor asks that layout where the caret is after each of them.
class CaretMover : public QObject {
  Q_OBJECT

 public:
  explicit CaretMover(QTextEdit& edit);
  // Whether the key was one of these moves, done.
  bool keyPress(const QKeyEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private slots:
  void ensureVisible(const QRectF& requested);
  void repaint();

 private:
  OnDemandLayout* layout() const;
  bool caretInPieces() const;
  bool moveVertically(bool down, bool page, QTextCursor::MoveMode mode);
  bool moveAlongLine(bool toEnd, QTextCursor::MoveMode mode);
  bool moveHorizontally(bool forward, bool word, QTextCursor::MoveMode mode);
  bool deleteTo(bool forward, bool word);
  bool type(const QString& text);
  bool backspace();
  bool selectWord(const QPoint& at);
  // Characters typed one after another undo together, and so do Backspaces, as in the editor elsewhere.
  enum class Typing { None, Characters, Backspaces };
  // Runs an edit or a move of the caret as the editor's own would end, without its asking where the caret is.
  void quietly(const std::function<void(QTextCursor&)>& change, Typing typing);
  void showCaret();
  void place(QTextCursor& cursor, int position, QTextCursor::MoveMode mode);

  QTextEdit& edit_;
  // The column kept while moving up and down, and where the caret was put by the last such move.
  double column_ = 0;
  int columnAt_ = -1;
  // Typing goes on the last typing's undo step while nothing else came between, as in the editor elsewhere.
  Typing typed_ = Typing::None;
  int typedAt_ = -1;
  int typedSteps_ = -1;
  QObject* control_ = nullptr;
  QBasicTimer blink_;
  bool caretOn_ = true;
  QElapsedTimer doubleClicked_;
};
