// Keys typed in the editor that change the paragraphs: Enter keeps the look of the paragraph it splits.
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

}  // namespace

class RichEditKeysTest : public QObject {
  Q_OBJECT

 private slots:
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
};

QTEST_MAIN(RichEditKeysTest)
#include "tst_richeditkeys.moc"
