#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "richedit/OnDemandLayout.h"
#include "richedit/RichEditStream.h"
#include "richedit/RichEditWidget.h"

// In a document with a paragraph laid out in pieces, the caret keys do what they do in Qt's editor over Qt's
// layout of the same text: the same places, the same selections, the same text after deleting.
class CaretMoverTest : public QObject {
  Q_OBJECT

 private slots:
  void keysDoAsInQtEditor_data();
  void keysDoAsInQtEditor();
  void doubleClickSelectsTheWordAsInQtEditor();
};

namespace {

const QString kWords = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox. ");

// A short paragraph, a long one (some 1 300 lines, 17 pieces), a short one.
QString text() { return kWords + '\n' + kWords.repeated(900) + '\n' + kWords.repeated(2); }

struct Key {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  int times;
};

// "S+Down*30 C+Right End": Shift and Ctrl, the key's name, how many times.
QList<Key> keys(const QString& sequence) {
  static const QHash<QString, Qt::Key> names = {
      {"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},         {"PageDown", Qt::Key_PageDown},
      {"PageUp", Qt::Key_PageUp}, {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
      {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},   {"Delete", Qt::Key_Delete},
      {"Backspace", Qt::Key_Backspace}, {"A", Qt::Key_A},         {"Z", Qt::Key_Z}};
  QList<Key> list;
  for (QString word : sequence.split(' ', Qt::SkipEmptyParts)) {
    Key key{Qt::Key_unknown, {}, 1};
    for (; word.size() > 2 && word[1] == '+'; word = word.mid(2))
      key.modifiers |= word[0] == 'S' ? Qt::ShiftModifier : Qt::ControlModifier;
    const qsizetype star = word.indexOf('*');
    if (star > 0) key.times = word.mid(star + 1).toInt();
    key.key = names.value(word.left(star > 0 ? star : word.size()));
    list.append(key);
  }
  return list;
}

}  // namespace

void CaretMoverTest::keysDoAsInQtEditor_data() {
  QTest::addColumn<int>("start");  // 0 the document's start, 1 the long paragraph's middle, 2 the document's end
  QTest::addColumn<QString>("keys");
  // Far from what was laid out, pieces begin at a line break near their place until the pieces above them are
  // laid out: rows that start there lay the paragraph out from its start first, to compare with Qt's lines.
  QTest::addColumn<bool>("laidOutFirst");
  QTest::newRow("down into it from above, across pieces") << 0 << "Down*200" << false;
  QTest::newRow("pages down and up") << 0 << "PageDown*9 PageUp*4" << false;
  QTest::newRow("up into it from below, across pieces") << 2 << "Up*200" << true;
  QTest::newRow("pages up from the end") << 2 << "PageUp*8" << true;
  QTest::newRow("line ends and starts") << 1 << "End Down End Down*3 Home Up End Up Home" << true;
  QTest::newRow("characters and words") << 1 << "Right*6 C+Right*4 Left*3 C+Left*9 C+Right" << false;
  QTest::newRow("selecting down and back") << 1 << "S+Down*90 S+Right*3 S+Up*7 S+End S+C+Left*2" << true;
  QTest::newRow("selection given way to by arrows") << 1 << "S+Right*5 Right S+Left*8 Left Down" << true;
  QTest::newRow("typing, Backspace, undo") << 1 << "A*5 Backspace*2 A*3 C+Z Right A*2 C+Z C+Z" << true;
  QTest::newRow("typing past a line's end") << 1 << "End A*40 Down Up*2 A" << true;
  QTest::newRow("deleting") << 1 << "Delete*3 C+Delete*2 Right*40 Delete S+Down*3 Delete Down*3 End Delete" << true;
}

void CaretMoverTest::keysDoAsInQtEditor() {
  QFETCH(int, start);
  QFETCH(QString, keys);
  QFETCH(bool, laidOutFirst);
  RichEditWidget ours;
  QTextEdit qt;
  auto document = std::make_unique<QTextDocument>();
  QTextCursor(document.get()).insertText(text());
  qt.setPlainText(text());
  RichEditStream::ReplaceDocument(ours, std::move(document));
  for (QTextEdit* edit : {static_cast<QTextEdit*>(&ours), &qt}) {
    edit->resize(420, 300);
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit));
  }
  auto* layout = qobject_cast<OnDemandLayout*>(ours.document()->documentLayout());
  QVERIFY(layout);
  QVERIFY(layout->inPieces(ours.document()->findBlockByNumber(1)));
  if (laidOutFirst)
    for (OnDemandLayout::Line line = layout->lineAt(0); line.valid(); line = layout->lineBelow(line)) {}
  const QTextBlock long_ = qt.document()->findBlockByNumber(1);
  const int positions[] = {0, long_.position() + long_.length() / 2, qt.document()->characterCount() - 1};
  for (QTextEdit* edit : {static_cast<QTextEdit*>(&ours), &qt}) {
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(positions[start]);
    edit->setTextCursor(cursor);
  }
  int step = 0;
  for (const Key& key : ::keys(keys)) {
    for (int i = 0; i < key.times; ++i, ++step) {
      QTest::keyClick(&ours, key.key, key.modifiers);
      QTest::keyClick(&qt, key.key, key.modifiers);
      const QString where = QStringLiteral("step %1: %2 at %3, not %4")
                                .arg(step)
                                .arg(key.key)
                                .arg(ours.textCursor().position())
                                .arg(qt.textCursor().position());
      QVERIFY2(ours.textCursor().position() == qt.textCursor().position(), qPrintable(where));
      QVERIFY2(ours.textCursor().anchor() == qt.textCursor().anchor(), qPrintable(where));
    }
  }
  QCOMPARE(ours.toPlainText(), qt.toPlainText());
  // Where the keys took it, the caret shows.
  ours.viewport()->repaint();
  const QRectF caret = layout->caretRect(ours.textCursor().position())
                           .translated(-ours.horizontalScrollBar()->value(), -ours.verticalScrollBar()->value());
  QVERIFY(ours.viewport()->rect().contains(caret.center().toPoint()));
}

void CaretMoverTest::doubleClickSelectsTheWordAsInQtEditor() {
  RichEditWidget ours;
  QTextEdit qt;
  auto document = std::make_unique<QTextDocument>();
  QTextCursor(document.get()).insertText(text());
  qt.setPlainText(text());
  RichEditStream::ReplaceDocument(ours, std::move(document));
  for (QTextEdit* edit : {static_cast<QTextEdit*>(&ours), &qt}) {
    edit->resize(420, 300);
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit));
  }
  auto* layout = qobject_cast<OnDemandLayout*>(ours.document()->documentLayout());
  const QTextBlock long_ = qt.document()->findBlockByNumber(1);
  // Inside a word, on a comma, on a space, at the start of a Latin word, deep in the paragraph.
  const int middle = long_.position() + long_.length() / 2;
  const qsizetype offsets[] = {3, kWords.indexOf(',') + 1, kWords.indexOf(' ') + 1, kWords.indexOf("quick") + 2};
  for (const qsizetype offset : offsets) {
    const int position = static_cast<int>(middle - middle % kWords.size() + offset);
    QPoint points[2];
    int i = 0;
    for (QTextEdit* edit : {static_cast<QTextEdit*>(&ours), &qt}) {
      QTextCursor cursor = edit->textCursor();
      cursor.setPosition(position);
      edit->setTextCursor(cursor);
      edit->ensureCursorVisible();
      edit->viewport()->repaint();
      const QRectF caret = edit == &ours ? layout->caretRect(position).translated(
                                               -ours.horizontalScrollBar()->value(), -ours.verticalScrollBar()->value())
                                         : QRectF(qt.cursorRect());
      points[i++] = (caret.center() + QPointF(2, 0)).toPoint();
    }
    QTest::mouseDClick(ours.viewport(), Qt::LeftButton, {}, points[0]);
    QTest::mouseDClick(qt.viewport(), Qt::LeftButton, {}, points[1]);
    QCOMPARE(ours.textCursor().selectedText(), qt.textCursor().selectedText());
    QCOMPARE(ours.textCursor().anchor(), qt.textCursor().anchor());
    QCOMPARE(ours.textCursor().position(), qt.textCursor().position());
    QVERIFY(!ours.textCursor().selectedText().isEmpty() || offset == kWords.indexOf(' ') + 1);
  }
}

QTEST_MAIN(CaretMoverTest)
#include "tst_caretmover.moc"
