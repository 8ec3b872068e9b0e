#pragma once

#include <QTextEdit>

#include "richedit/DocumentLists.h"

class CaretMover;
class QHelpEvent;
class QKeyEvent;
class QTextCursor;

// The Qt text widget under the rich-text control. Tab and Shift+Tab never type: they move the focus on, and
// where there is no other control to take it, it stays here. Copies offer RTF beside HTML and plain text;
// pastes take RTF first, then HTML, then plain text. Enter makes a paragraph shaped like the one it splits. A
// note's mark shows the note as its tool tip, and text typed beside a mark is text of its own, not part of the
// mark. The caret moves from a table to the paragraph after it in one key, as it shows, and up or down into a
// table to the cell under its column.
class RichEditWidget : public QTextEdit {
  Q_OBJECT

 public:
  explicit RichEditWidget(QWidget* parent = nullptr);
  // The lists a deletion of the selection can change, taken before it; after it, joinListsAsRead puts the items
  // of those lists into the lists a reading of the saved file makes.
  DocumentLists::Near listsAtSelection() const;
  void joinListsAsRead(const DocumentLists::Near& before);

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void insertParagraph();
  bool pastePlainText(const QMimeData& source);
  bool landedInHiddenBlock(const QKeyEvent& event) const;
  void enterTableUnder(const QTextCursor& before);
  bool showNote(const QHelpEvent& event);
  void leaveMark(const QTextCharFormat& format);
  static QTextCharFormat textFormatBeside(const QTextCursor& cursor);
  // Characters from which a pasted plain text counts as large.
  static constexpr qsizetype kLargeText = 1 << 20;
  // The pieces a large text goes in by, each a few tens of milliseconds, so that the window lives between them.
  static constexpr qsizetype kPastePiece = 1 << 18;
  CaretMover* caretMover_;
};
