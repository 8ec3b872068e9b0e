// Keys typed in the editor: Enter keeps the look of the paragraph it splits, and text typed beside a picture
// keeps the look of the text around it.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/RichEditWidget.h"

namespace {

// A centred paragraph in Courier New at 20 points with space after it, and a list of one item in Arial at
// 20 points after it.
const QByteArray kDocument =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}{\\f2 Arial;}}"
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}\\listid7}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
    "\\pard\\qc\\sa400\\f1\\fs40 centred\\par"
    "{\\listtext 1.\\tab}\\pard\\ls1\\fi-360\\li720\\sa400\\f2\\fs40 item\\par}";

const QByteArray kPng = "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c"
                       "63f8cfc0000003010100c9fe92ef0000000049454e44ae426082";

void putCaretAtEndOf(RichEditWidget& edit, int block) {
  QTextCursor cursor(edit.document()->findBlockByNumber(block));
  cursor.movePosition(QTextCursor::EndOfBlock);
  edit.setTextCursor(cursor);
}

QTextCharFormat formatOfLastLetter(const QTextDocument& document, int block) {
  QTextCursor cursor(document.findBlockByNumber(block));
  cursor.movePosition(QTextCursor::EndOfBlock);
  return cursor.charFormat();
}


// Two rows of two cells ("a1" "b1", "a2" "b2") after a paragraph that reaches into the second column, then
// `after` (RTF).
QByteArray tableThen(const QByteArray& after) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard before, longer than a cell\\par"
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a1\\cell b1\\cell\\row"
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a2\\cell b2\\cell\\row" + after + "}";
}

// Where a cursor position is, as "text:offset" in its paragraph; an empty paragraph as "blank:0", or as
// "hidden:0" when it is the block right after a table that Qt's layout does not show.
QString placeOf(const QTextDocument& document, int position) {
  const QTextBlock block = document.findBlock(position);
  const QString offset = ":" + QString::number(position - block.position());
  if (!block.text().isEmpty()) return block.text() + offset;
  const bool afterTable = block.previous().isValid() &&
                          document.frameAt(block.previous().position()) != document.frameAt(block.position()) &&
                          document.frameAt(block.position()) == document.rootFrame();
  return (afterTable ? "hidden" : "blank") + offset;
}

int positionOf(const QTextDocument& document, const QString& place) {
  const QStringList parts = place.split(':');
  const int offset = parts[1].toInt();
  if (parts[0] != "blank") return document.find(parts[0]).block().position() + offset;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    if (b.text().isEmpty() && placeOf(document, b.position()).startsWith("blank")) return b.position() + offset;
  return -1;
}

}  // namespace

class RichEditKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void caretMovesBetweenATableAndTheTextAroundIt_data() {
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("to");
    const QByteArray blankThenText = "\\pard\\par\\pard after\\par";
    QTest::newRow("down from the last row's first cell") << blankThenText << "a2:0" << int(Qt::Key_Down) << false << "blank:0";
    QTest::newRow("down from the last row's last cell") << blankThenText << "b2:2" << int(Qt::Key_Down) << false << "blank:0";
    QTest::newRow("shift+down from the last row") << blankThenText << "a2:0" << int(Qt::Key_Down) << true << "blank:0";
    QTest::newRow("up into the table") << blankThenText << "blank:0" << int(Qt::Key_Up) << false << "a2:0";
    QTest::newRow("right across the table's end") << blankThenText << "b2:2" << int(Qt::Key_Right) << false << "blank:0";
    QTest::newRow("left across the table's end") << blankThenText << "blank:0" << int(Qt::Key_Left) << false << "b2:2";
    // The selection takes the table whole, as from text right after it.
    QTest::newRow("shift+left across the table's end") << blankThenText << "blank:0" << int(Qt::Key_Left) << true << "before, longer than a cell:26";
    QTest::newRow("down to text right after the table") << QByteArray("\\pard after\\par") << "a2:0" << int(Qt::Key_Down) << false << "after:0";
    QTest::newRow("left from text right after the table") << QByteArray("\\pard after\\par") << "after:0" << int(Qt::Key_Left) << false << "b2:2";
    QTest::newRow("up from text right after the table") << QByteArray("\\pard after\\par") << "after:0" << int(Qt::Key_Up) << false << "a2:0";
    const QByteArray longer = "\\pard after, longer than a cell\\par";
    QTest::newRow("up into the cell under the column") << longer << "after, longer than a cell:25" << int(Qt::Key_Up) << false << "b2:2";
    QTest::newRow("down into the cell under the column") << longer << "before, longer than a cell:26" << int(Qt::Key_Down) << false << "b1:2";
    QTest::newRow("down into the first column") << longer << "before, longer than a cell:0" << int(Qt::Key_Down) << false << "a1:0";
    QTest::newRow("down from a table that ends the text") << QByteArray() << "a2:0" << int(Qt::Key_Down) << false << "hidden:0";
    QTest::newRow("down within the blank lines after") << blankThenText << "blank:0" << int(Qt::Key_Down) << false << "after:0";
  }

  // One key press takes the caret from the table to the paragraph after it and back, as word processors move it:
  // the block Qt keeps after a table, which shows nothing, is no stop of its own; up or down into a table the
  // caret goes to the cell under its column. A selection goes along.
  void caretMovesBetweenATableAndTheTextAroundIt() {
    QFETCH(QByteArray, after);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QString, to);
    RichEditWidget edit;
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, tableThen(after)), 0);
    const QTextDocument& document = *edit.document();
    QTextCursor cursor(edit.document());
    const int start = positionOf(document, from);
    QVERIFY2(start >= 0, qPrintable(from));
    cursor.setPosition(start);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(placeOf(document, edit.textCursor().position()), to);
    QCOMPARE(edit.textCursor().anchor(), shift ? start : edit.textCursor().position());
  }

  // Enter twice makes an empty paragraph and a new one, both shaped like the first: a blank line between two
  // centred paragraphs, and what is typed next in the paragraph's own font, not the editor's.
  void enterOnAnEmptyParagraphKeepsItsLook() {
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), int(esOk));
    QCOMPARE(edit.document()->blockCount(), 2);
    putCaretAtEndOf(edit, 0);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, "x");
    QTextDocument& document = *edit.document();
    QCOMPARE(document.blockCount(), 4);
    QCOMPARE(document.findBlockByNumber(1).text(), QString());
    QCOMPARE(document.findBlockByNumber(2).text(), QString("x"));
    for (const int block : {1, 2}) {
      const QTextBlockFormat format = document.findBlockByNumber(block).blockFormat();
      QCOMPARE(format.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
      QCOMPARE(format.bottomMargin(), document.firstBlock().blockFormat().bottomMargin());
    }
    const QTextCharFormat typed = formatOfLastLetter(document, 2);
    QCOMPARE(typed.fontFamilies().toStringList().value(0), QString("Courier New"));
    QCOMPARE(typed.fontPointSize(), 20.0);
  }

  // Enter on an empty list item ends the list there, as word processors do: the paragraph goes back to the
  // margin, and keeps the item's spacing and its font for what is typed next.
  void enterOnAnEmptyListItemEndsTheList() {
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), int(esOk));
    QTextDocument& document = *edit.document();
    QVERIFY(document.findBlockByNumber(1).textList());
    putCaretAtEndOf(edit, 1);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(document.blockCount(), 3);
    QVERIFY(document.findBlockByNumber(2).textList());
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(document.blockCount(), 3);
    QVERIFY(!document.findBlockByNumber(2).textList());
    const QTextBlockFormat ended = document.findBlockByNumber(2).blockFormat();
    QCOMPARE(ended.leftMargin(), 0.0);
    QCOMPARE(ended.textIndent(), 0.0);
    QCOMPARE(ended.bottomMargin(), document.findBlockByNumber(1).blockFormat().bottomMargin());
    QVERIFY(ended.bottomMargin() > 0);
    QTest::keyClicks(&edit, "x");
    QCOMPARE(document.findBlockByNumber(2).text(), QString("x"));
    const QTextCharFormat typed = formatOfLastLetter(document, 2);
    QCOMPARE(typed.fontFamilies().toStringList().value(0), QString("Arial"));
    QCOMPARE(typed.fontPointSize(), 20.0);
    // Undone, the item is back in its list.
    edit.undo();
    edit.undo();
    QCOMPARE(document.findBlockByNumber(2).text(), QString());
    QVERIFY(document.findBlockByNumber(2).textList());
  }

  // A picture has no font of its own: text typed beside it comes in the text's font, before it or after it in
  // its paragraph, not in the editor's.
  void textTypedBesideAPictureTakesTheTextsFont_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("family");
    const QByteArray picture = "{\\pict\\pngblip " + kPng + "}";
    QTest::newRow("after a picture that ends a paragraph") << "\\f1\\fs40 text" + picture + "\\par" << 5
                                                          << "Courier New";
    QTest::newRow("after a picture that begins a paragraph") << picture + "\\f2\\fs40 text\\par" << 1 << "Arial";
  }
  void textTypedBesideAPictureTakesTheTextsFont() {
    QFETCH(QByteArray, body);
    QFETCH(int, caret);
    QFETCH(QString, family);
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText,
                                     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}{\\f2 Arial;}}" +
                                         body + "}"),
             int(esOk));
    QTextCursor cursor(edit.document());
    cursor.setPosition(caret);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, "x");
    QTextCursor typed(edit.document());
    typed.setPosition(caret + 1);
    QVERIFY(!typed.charFormat().isImageFormat());
    QCOMPARE(typed.charFormat().fontFamilies().toStringList().value(0), family);
    QCOMPARE(typed.charFormat().fontPointSize(), 20.0);
  }
};

QTEST_MAIN(RichEditKeysTest)
#include "tst_richeditkeys.moc"
