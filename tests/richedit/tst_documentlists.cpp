// Lists in the text document: numbered by Qt as they are edited, written back with their list table.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

#include "StreamHelpers.h"

namespace {

const QByteArray kTable =
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}{\\listlevel\\levelnfc4"
    "{\\leveltext\\'02\\'01);}}\\listid7}{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid8}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}";

const QByteArray kDocument = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}" + kTable +
                             "{\\listtext 1.\\tab}\\pard\\ls1 one\\par"
                             "{\\listtext a)\\tab}\\pard\\ls1\\ilvl1 sub\\par"
                             "{\\listtext 2.\\tab}\\pard\\ls1 two\\par"
                             "{\\listtext \\u8226?\\tab}\\pard\\ls2 dot\\par"
                             "\\pard after\\par}";

// WordPad's numbers and bullets: the group on the first item, labels as text for readers without lists.
const QByteArray kNumbering =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}"
    "\\pard{\\pntext\\f0 a)\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcltr{\\pntxtb(}{\\pntxta)}}"
    "\\fi-360\\li720 one\\par{\\pntext\\f0 b)\\tab}two\\par"
    "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 dot\\par"
    "\\pard after\\par}";

QString labels(const QTextDocument& document) {
  QStringList out;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    out << (b.textList() ? b.textList()->itemText(b) : QString()) + "|" + b.text();
  return out.join('\n');
}

}  // namespace

class DocumentListsTest : public QObject {
  Q_OBJECT

 private slots:
  void listsShowTheirLabelsNotAsText() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QCOMPARE(edit.toPlainText(), QString("one\nsub\ntwo\ndot\nafter"));
    QCOMPARE(labels(*edit.document()), QString("1.|one\na.|sub\n2.|two\n|dot\n|after"));
    QCOMPARE(edit.document()->findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDisc);
  }

  void numberingFollowsEditsAndIsWrittenBack() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(labels(*edit.document()), QString("1.|one\n2.|new\na.|sub\n3.|two\n|dot\n|after"));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("\\listtable"), saved.constData());
    QVERIFY2(saved.contains("{\\listtext\\pard\\plain 2.\\tab}\\pard\\ls1\\ilvl0 new\\par"), saved.constData());
    QVERIFY2(saved.contains("\\pard\\ls1\\ilvl1 sub\\par"), saved.constData());
    QVERIFY2(saved.contains("{\\listtext\\pard\\plain \\u8226?\\tab}\\pard\\ls2\\ilvl0 dot\\par"), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(labels(*edit.document()), QString("1.|one\n2.|new\na.|sub\n3.|two\n|dot\n|after"));
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  void paragraphNumberingIsAListWrittenBackInItsOwnForm() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kNumbering), 0);
    QCOMPARE(labels(*edit.document()), QString("(a)|one\n(b)|two\n|dot\n|after"));
    QCOMPARE(edit.document()->findBlockByNumber(2).textList()->format().style(), QTextListFormat::ListDisc);
    QTextCursor cursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(labels(*edit.document()), QString("(a)|one\n(b)|new\n(c)|two\n|dot\n|after"));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(!saved.contains("\\listtable") && !saved.contains("\\ls"), saved.constData());
    // Each item carries the group, its font numbered as this file numbers fonts, and a label of its own number.
    QVERIFY2(saved.contains("{\\pntext\\pard\\plain (b)\\tab}\\pard{\\*\\pn\\pnf0\\pnlvlbody\\pnindent0\\pnstart1"
                            "\\pnlcltr{\\pntxtb (}{\\pntxta )}}"),
             saved.constData());
    QCOMPARE(saved.count("{\\*\\pn\\pnf0\\pnlvlbody"), 3);
    QVERIFY2(saved.contains("{\\pntext\\pard\\plain (c)\\tab}"), saved.constData());
    QVERIFY2(saved.contains("{\\f1\\fnil\\fcharset2 Symbol;}"), saved.constData());
    QVERIFY2(saved.contains("{\\pntext\\pard\\plain \\u8226?\\tab}\\pard{\\*\\pn\\pnf1\\pnlvlblt"), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(labels(*edit.document()), QString("(a)|one\n(b)|new\n(c)|two\n|dot\n|after"));
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  // A paragraph that continues an item is no item of its own; the items after it number on, in the editor and
  // in the file, where its group stays after the \pard that would otherwise take it back.
  void aContinuingParagraphKeepsItsListOpen() {
    const QByteArray numbered = "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 ";
    const QByteArray document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Calibri;}}\\pard" + numbered +
                                "one\\par\\pard{\\*\\pn\\pnlvlcont}\\li720 more\\par\\pard" + numbered + "two\\par}";
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, document), 0);
    QCOMPARE(labels(*edit.document()), QString("1.|one\n|more\n2.|two"));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("\\pard\\li720 \r\n{\\*\\pn\\pnlvlcont}more\\par"), saved.constData());
    QVERIFY2(saved.contains("{\\pntext\\pard\\plain 2.\\tab}"), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(labels(*edit.document()), QString("1.|one\n|more\n2.|two"));
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  void deletingAWholeListLeavesNoItem() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 4);
    cursor.removeSelectedText();
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(!saved.contains("\\pard\\ls") && !saved.contains("{\\listtext"), saved.constData());
    QVERIFY(saved.contains("after"));
  }
};

QTEST_MAIN(DocumentListsTest)
#include "tst_documentlists.moc"
