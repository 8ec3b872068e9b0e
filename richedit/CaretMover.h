#pragma once

#include <QObject>
#include <QRectF>
#include <QTextCursor>

class OnDemandLayout;
class QKeyEvent;
class QTextEdit;

// Moves the caret, scrolls to it and repaints it where the document holds a paragraph laid out in pieces: the
// editor's own moves know only a paragraph's one layout, which such a paragraph does not use (laying it out whole
// costs the whole paragraph on every key). Lines up and down, pages, line starts and ends, characters and words,
// and deleting by them, as the editor does them elsewhere.
class CaretMover : public QObject {
  Q_OBJECT

 public:
  explicit CaretMover(QTextEdit& edit);
  // Whether the key was one of these moves, done.
  bool keyPress(const QKeyEvent& event);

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
  void place(QTextCursor& cursor, int position, QTextCursor::MoveMode mode);

  QTextEdit& edit_;
  // The column kept while moving up and down, and where the caret was put by the last such move.
  double column_ = 0;
  int columnAt_ = -1;
};
