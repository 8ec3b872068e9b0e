// Lists in the text document: numbered by Qt as they are edited, written back with their list table.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/DocumentLists.h"
#include "richedit/RichEditWidget.h"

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
    out << (!DocumentLists::ownLabel(b).isEmpty() ? DocumentLists::ownLabel(b)
            : b.textList()                         ? b.textList()->itemText(b)
                                                   : QString()) +
               "|" + b.text();
  return out.join('\n');
}

// A document of a list table's list of `items`, numbered from `start`, in a table's cell when `inTable`.
QByteArray listFrom(int start, const QStringList& items, bool inTable) {
  QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc0"
                   "\\levelstartat" + QByteArray::number(start) + "{\\leveltext\\'02\\'00.;}}\\listid7}}"
                   "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}";
  if (inTable) out += "\\trowd\\cellx4000";
  for (const QString& item : items) out += "\\pard" + QByteArray(inTable ? "\\intbl" : "") + "\\ls1\\fi-360\\li720 " + item.toLatin1() + "\\par";
  if (inTable) out += "\\pard\\intbl end\\cell\\row";
  return out + "\\pard after\\par}";
}

// A document of one list whose levels' texts are `levels` (each a \\leveltext's content, numbering `format`) and
// whose items are `items`, each "level:text".
QByteArray listOfLevels(const QList<QByteArray>& levels, int format, const QStringList& items) {
  QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable{\\list";
  for (const QByteArray& level : levels)
    out += "{\\listlevel\\levelnfc" + QByteArray::number(format) + "{\\leveltext" + level + ";}}";
  out += "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}";
  for (const QString& item : items) {
    const QStringList parts = item.split(':');
    out += "\\pard\\ls1\\ilvl" + parts[0].toLatin1() + " " + parts[1].toLatin1() + "\\par";
  }
  return out + "\\pard after\\par}";
}

// The label area (left of the text) of the item `text` as the editor paints it.
QImage labelOf(const QByteArray& document, const QString& text) {
  RichEditWidget edit;
  edit.resize(500, 300);
  edit.show();
  if (!QTest::qWaitForWindowExposed(&edit) || StreamHelpers::streamIn(edit, TStreamFormat::RichText, document) != 0)
    return {};
  edit.moveCursor(QTextCursor::End);  // the caret away from the items
  const QTextBlock block = edit.document()->find(text).block();
  const QRect caret = edit.cursorRect(QTextCursor(block));
  const QImage shown = edit.viewport()->grab().toImage();
  return shown.copy(QRect(0, caret.top(), caret.left(), caret.height()));
}

}  // namespace

class DocumentListsTest : public QObject {
  Q_OBJECT

 private slots:
  void listsShowTheirLabelsNotAsText() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QCOMPARE(edit.toPlainText(), QString("one\nsub\ntwo\ndot\nafter"));
    QCOMPARE(labels(*edit.document()), QString("1.|one\na)|sub\n2.|two\n|dot\n|after"));
    QCOMPARE(edit.document()->findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDisc);
  }

  void numberingFollowsEditsAndIsWrittenBack() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(labels(*edit.document()), QString("1.|one\n2.|new\na)|sub\n3.|two\n|dot\n|after"));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("\\listtable"), saved.constData());
    QVERIFY2(saved.contains("{\\listtext\\pard\\plain 2.\\tab}\\pard\\ls1\\ilvl0 new\\par"), saved.constData());
    QVERIFY2(saved.contains("\\pard\\ls1\\ilvl1 sub\\par"), saved.constData());
    QVERIFY2(saved.contains("{\\listtext\\pard\\plain \\'95\\tab}\\pard\\ls2\\ilvl0 dot\\par"), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(labels(*edit.document()), QString("1.|one\n2.|new\na)|sub\n3.|two\n|dot\n|after"));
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

  // Qt's lists number from 1 only: a list that starts elsewhere shows its own numbers, which follow edits, and is
  // written back with its start and labels of those numbers.
  void listsNumberFromTheirOwnStart_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("label");
    QTest::newRow("a list table's level from 4") << listFrom(4, {"x", "y"}, false) << "4.|x\n5.|y\n|after"
                                                 << "4.|x\n5.|new\n6.|y\n|after" << QByteArray("\\levelstartat4")
                                                 << QByteArray("{\\listtext\\pard\\plain 6.\\tab}");
    QTest::newRow("a list table's level from 0") << listFrom(0, {"x", "y"}, false) << "0.|x\n1.|y\n|after"
                                                 << "0.|x\n1.|new\n2.|y\n|after" << QByteArray("\\levelstartat0")
                                                 << QByteArray("{\\listtext\\pard\\plain 2.\\tab}");
    QTest::newRow("older numbering, roman from 4")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\\pard{\\*\\pn\\pnlvlbody\\pnstart4\\pnucrm"
                      "{\\pntxta .}}x\\par y\\par\\pard after\\par}")
        << "IV.|x\nV.|y\n|after" << "IV.|x\nV.|new\nVI.|y\n|after" << QByteArray("\\pnstart4")
        << QByteArray("{\\pntext\\pard\\plain VI.\\tab}");
  }
  void listsNumberFromTheirOwnStart() {
    QFETCH(QByteArray, document);
    QFETCH(QString, labels);
    QFETCH(QString, edited);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, label);
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, document), 0);
    QCOMPARE(::labels(*edit.document()), labels);
    QTextCursor cursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(::labels(*edit.document()), edited);
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains(start) && saved.contains(label), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(::labels(*edit.document()), edited);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  // Each label shows as the file makes it: its own texts around the number, the numbers of the levels above,
  // any character for a bullet; Qt draws those it can, the rest are the editor's own. They follow edits and are
  // written back for readers that do not know lists.
  void labelsShowAsTheFileMakesThem_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<bool>("ownLabels");  // some drawn by the editor, not by Qt
    QTest::addColumn<QString>("edited");  // after a new item after the first
    QTest::addColumn<QByteArray>("label");
    QTest::newRow("texts around the number")
        << listOfLevels({"\\'03(\\'00)"}, 0, {"0:x", "0:y"}) << "(1)|x\n(2)|y\n|after" << false
        << "(1)|x\n(2)|new\n(3)|y\n|after" << QByteArray("{\\listtext\\pard\\plain (3)\\tab}");
    QTest::newRow("the numbers of the levels above")
        << listOfLevels({"\\'02\\'00.", "\\'04\\'00.\\'01."}, 0, {"0:x", "1:x1", "1:x2", "0:y", "1:y1"})
        << "1.|x\n1.1.|x1\n1.2.|x2\n2.|y\n2.1.|y1\n|after" << true
        << "1.|x\n2.|new\n2.1.|x1\n2.2.|x2\n3.|y\n3.1.|y1\n|after"
        << QByteArray("{\\listtext\\pard\\plain 3.1.\\tab}");
    QTest::newRow("a bullet of no shape of Qt's")
        << listOfLevels({"\\'01\\u8211 ?"}, 23, {"0:x", "0:y"}) << "\u2013|x\n\u2013|y\n|after" << true
        << "\u2013|x\n\u2013|new\n\u2013|y\n|after" << QByteArray("{\\listtext\\pard\\plain \\'96\\tab}");
    QTest::newRow("a Symbol-font bullet") << listOfLevels({"\\'01\\u-3913 ?"}, 23, {"0:x", "0:y"})
                                          << "|x\n|y\n|after" << false << "|x\n|new\n|y\n|after"
                                          << QByteArray("{\\listtext\\pard\\plain \\'95\\tab}");
    QTest::newRow("numbers with a leading zero")
        << listOfLevels({"\\'02\\'00."}, 22, {"0:x", "0:y"}) << "01.|x\n02.|y\n|after" << true
        << "01.|x\n02.|new\n03.|y\n|after" << QByteArray("{\\listtext\\pard\\plain 03.\\tab}");
  }
  void labelsShowAsTheFileMakesThem() {
    QFETCH(QByteArray, document);
    QFETCH(QString, labels);
    QFETCH(bool, ownLabels);
    QFETCH(QString, edited);
    QFETCH(QByteArray, label);
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, document), 0);
    QCOMPARE(::labels(*edit.document()), labels);
    QCOMPARE(DocumentLists::hasOwnLabels(*edit.document()), ownLabels);
    QTextCursor cursor(edit.document()->begin());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(::labels(*edit.document()), edited);
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains(label), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(::labels(*edit.document()), edited);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  // The editor paints "4." before the first item of a list from 4 as it paints the fourth item of a list from 1,
  // both in the layout of documents without tables and in Qt's own, of documents with them.
  void theEditorPaintsTheNumbersOfAListsOwnStart_data() {
    QTest::addColumn<bool>("inTable");
    QTest::newRow("document without tables") << false;
    QTest::newRow("list in a table's cell") << true;
  }
  void theEditorPaintsTheNumbersOfAListsOwnStart() {
    QFETCH(bool, inTable);
    const QImage fromFour = labelOf(listFrom(4, {"x", "y"}, inTable), "x");
    const QImage fourth = labelOf(listFrom(1, {"a", "b", "c", "x", "y"}, inTable), "x");
    const QImage first = labelOf(listFrom(1, {"x", "y"}, inTable), "x");
    QVERIFY(!fromFour.isNull() && !fourth.isNull() && !first.isNull());
    QCOMPARE(fromFour, fourth);
    QVERIFY(fromFour != first);  // the area shows the number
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
