// Lists in the text document: numbered by Qt as they are edited, written back with their list table.
#include <QClipboard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/DocumentLists.h"
#include "richedit/OnDemandLayout.h"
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

// Two sublists, one under each item.
const QByteArray kSublists = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}" + kTable +
                             "\\pard\\ls1 one\\par\\pard\\ls1\\ilvl1 sub\\par\\pard\\ls1 two\\par"
                             "\\pard\\ls1\\ilvl1 sub2\\par\\pard after\\par}";

// WordPad's numbers and bullets: the group on the first item, labels as text for readers without lists.
const QByteArray kNumbering =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}"
    "\\pard{\\pntext\\f0 a)\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pnlcltr{\\pntxtb(}{\\pntxta)}}"
    "\\fi-360\\li720 one\\par{\\pntext\\f0 b)\\tab}two\\par"
    "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 dot\\par"
    "\\pard after\\par}";

// Each paragraph as its label (a bullet as "*") and its text.
QString labels(const QTextDocument& document) {
  QStringList out;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    QString label = DocumentLists::ownLabel(b);
    if (label.isEmpty() && b.textList()) label = b.textList()->itemText(b);
    if (label.isEmpty() && b.textList()) label = "*";
    out << label + "|" + b.text();
  }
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
enum class Selected { Nothing, Everything, FromTheItem };

QImage labelOf(const QByteArray& document, const QString& text, Selected selected = Selected::Nothing) {
  RichEditWidget edit;
  edit.resize(500, 300);
  edit.show();
  if (!QTest::qWaitForWindowExposed(&edit) || StreamHelpers::streamIn(edit, TStreamFormat::RichText, document) != 0)
    return {};
  const QTextBlock block = edit.document()->find(text).block();
  QTextCursor cursor(edit.document());
  if (selected == Selected::FromTheItem) cursor.setPosition(block.position());
  cursor.movePosition(QTextCursor::End, selected == Selected::Nothing ? QTextCursor::MoveAnchor : QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);  // the caret away from the items
  const QRect caret = edit.cursorRect(QTextCursor(block));
  const QImage shown = edit.viewport()->grab().toImage();
  return shown.copy(QRect(0, caret.top(), caret.left(), caret.height()));
}

// An edit next to a list, made as the user makes it.
enum class ListEdit {
  CutAndPasteBack,     // the paragraph `block` through its mark, cut, pasted where it was
  CopyToParagraph,     // the paragraph `block` through its mark, copied, pasted at the start of paragraph `to`
  CopyIntoText,        // the same, pasted after the second character of paragraph `to`
  CopyStartIntoText,   // the first two characters of paragraph `block`, pasted so
  DeleteIntoNext,      // from the second character of paragraph `block` to the second of the one after, deleted
  CutItem,             // the paragraph `block` through its mark, cut with Ctrl+X
  BackspaceAtStart,    // Backspace at the start of paragraph `block`
  EnterTwiceAtEnd,     // Enter twice at the end of paragraph `block`, then "x"
};

void selectIn(QTextEdit& edit, int from, int to) {
  QTextCursor cursor(edit.document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
}

void placeCaret(QTextEdit& edit, int at) { selectIn(edit, at, at); }

void make(RichEditWidget& edit, ListEdit kind, int number, int to) {
  const QTextDocument& document = *edit.document();
  const QTextBlock block = document.findBlockByNumber(number);
  const int end = block.next().isValid() ? block.next().position() : block.position() + block.length() - 1;
  switch (kind) {
    case ListEdit::CutAndPasteBack:
      selectIn(edit, block.position(), end);
      edit.cut();
      edit.paste();
      break;
    case ListEdit::CopyToParagraph:
    case ListEdit::CopyIntoText:
    case ListEdit::CopyStartIntoText:
      selectIn(edit, block.position(), kind == ListEdit::CopyStartIntoText ? block.position() + 2 : end);
      edit.copy();
      placeCaret(edit, document.findBlockByNumber(to).position() + (kind == ListEdit::CopyToParagraph ? 0 : 2));
      edit.paste();
      break;
    case ListEdit::DeleteIntoNext:
      selectIn(edit, block.position() + 2, block.next().position() + 2);
      QTest::keyClick(&edit, Qt::Key_Delete);
      break;
    case ListEdit::CutItem:
      selectIn(edit, block.position(), end);
      QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
      break;
    case ListEdit::BackspaceAtStart:
      placeCaret(edit, block.position());
      QTest::keyClick(&edit, Qt::Key_Backspace);
      break;
    case ListEdit::EnterTwiceAtEnd:
      placeCaret(edit, block.position() + block.length() - 1);
      QTest::keyClick(&edit, Qt::Key_Return);
      QTest::keyClick(&edit, Qt::Key_Return);
      QTest::keyClicks(&edit, "x");
      break;
  }
}

}  // namespace

Q_DECLARE_METATYPE(ListEdit)
Q_DECLARE_METATYPE(Selected)

class DocumentListsTest : public QObject {
  Q_OBJECT

 private slots:
  void listsShowTheirLabelsNotAsText() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QCOMPARE(edit.toPlainText(), QString("one\nsub\ntwo\ndot\nafter"));
    QCOMPARE(labels(*edit.document()), QString("1.|one\na)|sub\n2.|two\n*|dot\n|after"));
    QCOMPARE(edit.document()->findBlockByNumber(3).textList()->format().style(), QTextListFormat::ListDisc);
  }

  void numberingFollowsEditsAndIsWrittenBack() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(labels(*edit.document()), QString("1.|one\n2.|new\na)|sub\n3.|two\n*|dot\n|after"));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("\\listtable"), saved.constData());
    QVERIFY2(saved.contains("{\\listtext\\pard\\plain 2.\\tab}\\pard\\ls1\\ilvl0 new\\par"), saved.constData());
    QVERIFY2(saved.contains("\\pard\\ls1\\ilvl1 sub\\par"), saved.constData());
    QVERIFY2(saved.contains("{\\listtext\\pard\\plain \\'95\\tab}\\pard\\ls2\\ilvl0 dot\\par"), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(labels(*edit.document()), QString("1.|one\n2.|new\na)|sub\n3.|two\n*|dot\n|after"));
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  void paragraphNumberingIsAListWrittenBackInItsOwnForm() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kNumbering), 0);
    QCOMPARE(labels(*edit.document()), QString("(a)|one\n(b)|two\n*|dot\n|after"));
    QCOMPARE(edit.document()->findBlockByNumber(2).textList()->format().style(), QTextListFormat::ListDisc);
    QTextCursor cursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText("new");
    QCOMPARE(labels(*edit.document()), QString("(a)|one\n(b)|new\n(c)|two\n*|dot\n|after"));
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
    QCOMPARE(labels(*edit.document()), QString("(a)|one\n(b)|new\n(c)|two\n*|dot\n|after"));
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
                                          << "*|x\n*|y\n|after" << false << "*|x\n*|new\n*|y\n|after"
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

  // The editor paints "5." before the second item of a list from 4 as it paints the fifth item of a list from 1,
  // both in the layout of documents without tables and in Qt's own, of documents with them, and in the
  // selection's colours where a selection takes in the item as where it takes in the other.
  void theEditorPaintsTheNumbersOfAListsOwnStart_data() {
    QTest::addColumn<bool>("inTable");
    QTest::addColumn<Selected>("selected");
    QTest::newRow("document without tables") << false << Selected::Nothing;
    QTest::newRow("list in a table's cell") << true << Selected::Nothing;
    QTest::newRow("selected, without tables") << false << Selected::Everything;
    QTest::newRow("selected, in a table's cell") << true << Selected::Everything;
    QTest::newRow("selected from the item, without tables") << false << Selected::FromTheItem;
    QTest::newRow("selected from the item, in a table's cell") << true << Selected::FromTheItem;
  }
  void theEditorPaintsTheNumbersOfAListsOwnStart() {
    QFETCH(bool, inTable);
    QFETCH(Selected, selected);
    const QImage fromFour = labelOf(listFrom(4, {"x", "y"}, inTable), "y", selected);
    const QImage fifth = labelOf(listFrom(1, {"a", "b", "c", "x", "y"}, inTable), "y", selected);
    const QImage second = labelOf(listFrom(1, {"x", "y"}, inTable), "y", selected);
    QVERIFY(!fromFour.isNull() && !fifth.isNull() && !second.isNull());
    QCOMPARE(fromFour, fifth);
    QVERIFY(fromFour != second);  // the area shows the number
    if (selected != Selected::Nothing) QVERIFY(fromFour != labelOf(listFrom(4, {"x", "y"}, inTable), "y"));
  }

  // Edits next to lists as in a word processor: what shows afterwards is what a save writes, so that reading the
  // saved file shows the same items, numbers and lists; an item cut and pasted back leaves the file as it was.
  void editingNextToAListShowsWhatASaveKeeps_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<ListEdit>("edit");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("labels");  // empty: as before the edit, and the same file
    const QByteArray office = StreamHelpers::readFile(QUILL_SOURCE_DIR "/tests/corpus/data/libreoffice/lists.rtf");
    QTest::newRow("LibreOffice: a second-level item cut and pasted back") << office << ListEdit::CutAndPasteBack << 2 << 0 << "";
    QTest::newRow("LibreOffice: the first item") << office << ListEdit::CutAndPasteBack << 1 << 0 << "";
    QTest::newRow("LibreOffice: an item after a sublist") << office << ListEdit::CutAndPasteBack << 4 << 0 << "";
    QTest::newRow("LibreOffice: a nested bullet") << office << ListEdit::CutAndPasteBack << 6 << 0 << "";
    QTest::newRow("LibreOffice: the last bullet") << office << ListEdit::CutAndPasteBack << 7 << 0 << "";
    QTest::newRow("Word: an item cut and pasted back") << kDocument << ListEdit::CutAndPasteBack << 2 << 0 << "";
    QTest::newRow("WordPad: an item cut and pasted back") << kNumbering << ListEdit::CutAndPasteBack << 1 << 0 << "";
    QTest::newRow("an item copied into its list") << kDocument << ListEdit::CopyToParagraph << 0 << 2
                                                  << "1.|one\na)|sub\n2.|one\n3.|two\n*|dot\n|after";
    QTest::newRow("an item copied after the lists") << kDocument << ListEdit::CopyToParagraph << 2 << 4
                                                    << "1.|one\na)|sub\n2.|two\n*|dot\n3.|two\n|after";
    QTest::newRow("WordPad: an item copied after its list")
        << kNumbering << ListEdit::CopyToParagraph << 0 << 2 << "(a)|one\n(b)|two\n(c)|one\n*|dot\n|after";
    QTest::newRow("an item copied into a paragraph's text") << kDocument << ListEdit::CopyIntoText << 2 << 4
                                                            << "1.|one\na)|sub\n2.|two\n*|dot\n|aftwo\n|ter";
    QTest::newRow("an item's first letters copied into a paragraph's text")
        << kDocument << ListEdit::CopyStartIntoText << 2 << 4 << "1.|one\na)|sub\n2.|two\n*|dot\n|aftwter";
    QTest::newRow("from the last item into the text after the list, deleted")
        << kDocument << ListEdit::DeleteIntoNext << 3 << 0 << "1.|one\na)|sub\n2.|two\n*|doter";
    QTest::newRow("Backspace at the start of the first item") << kDocument << ListEdit::BackspaceAtStart << 0 << 0
                                                               << "|one\na)|sub\n1.|two\n*|dot\n|after";
    QTest::newRow("Backspace at the start of an item between sublists")
        << kSublists << ListEdit::BackspaceAtStart << 2 << 0 << "1.|one\na)|sub\n|two\nb)|sub2\n|after";
    QTest::newRow("an item between sublists cut")
        << kSublists << ListEdit::CutItem << 2 << 0 << "1.|one\na)|sub\nb)|sub2\n|after";
    QTest::newRow("Enter on an empty last item ends the list") << kDocument << ListEdit::EnterTwiceAtEnd << 2 << 0
                                                                << "1.|one\na)|sub\n2.|two\n|x\n*|dot\n|after";
  }
  void editingNextToAListShowsWhatASaveKeeps() {
    QFETCH(QByteArray, document);
    QFETCH(ListEdit, edit);
    QFETCH(int, block);
    QFETCH(int, to);
    QFETCH(QString, labels);
    RichEditWidget editor;
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(StreamHelpers::streamIn(editor, TStreamFormat::RichText, document), 0);
    const QString before = ::labels(*editor.document());
    const QByteArray unedited = StreamHelpers::streamOut(*editor.document());
    make(editor, edit, block, to);
    const QString shown = ::labels(*editor.document());
    QCOMPARE(shown, labels.isEmpty() ? before : labels);
    const QByteArray saved = StreamHelpers::streamOut(*editor.document());
    if (labels.isEmpty()) QCOMPARE(saved, unedited);
    QTextEdit reading;
    QCOMPARE(StreamHelpers::streamIn(reading, TStreamFormat::RichText, saved), 0);
    QCOMPARE(::labels(*reading.document()), shown);
    QCOMPARE(StreamHelpers::streamOut(*reading.document()), saved);
  }

  // Putting the items into their lists after a deletion is part of the deletion's step: one undo takes both
  // back, one redo makes both again.
  void aDeletionThatJoinsListsIsOneStepToUndo_data() {
    QTest::addColumn<ListEdit>("edit");
    QTest::newRow("Backspace") << ListEdit::BackspaceAtStart;
    QTest::newRow("Ctrl+X") << ListEdit::CutItem;
  }
  void aDeletionThatJoinsListsIsOneStepToUndo() {
    QFETCH(ListEdit, edit);
    RichEditWidget editor;
    QCOMPARE(StreamHelpers::streamIn(editor, TStreamFormat::RichText, kSublists), 0);
    const QString before = ::labels(*editor.document());
    make(editor, edit, 2, 0);
    const QString after = ::labels(*editor.document());
    QVERIFY(after.contains("b)|sub2"));
    editor.undo();
    QCOMPARE(::labels(*editor.document()), before);
    editor.redo();
    QCOMPARE(::labels(*editor.document()), after);
  }

  // List items copied in another document, pasted: they show the labels and levels they had there, and the save
  // numbers them by list entries of the document's own table (an equal one's, or new ones), so that reading the
  // saved file shows them as they showed.
  void listItemsPastedFromAnotherDocumentKeepTheirLists_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("first");  // the paragraphs copied, through the last one's mark
    QTest::addColumn<int>("last");
    QTest::addColumn<QByteArray>("target");  // empty: a new document
    QTest::addColumn<int>("at");             // the paragraph at whose start the copy goes
    QTest::addColumn<QString>("labels");
    const QByteArray office = StreamHelpers::readFile(QUILL_SOURCE_DIR "/tests/corpus/data/libreoffice/lists.rtf");
    const QString officeItems = "1.|Первый пункт\na)|Подпункт а\nb)|Подпункт б\n2.|Второй пункт\n*|Bullet one\n"
                                "*|Nested bullet\n*|Bullet two\n";
    QTest::newRow("LibreOffice into a new document") << office << 1 << 7 << QByteArray() << 0 << officeItems + "|";
    QTest::newRow("Word into a new document") << kDocument << 0 << 3 << QByteArray() << 0
                                              << "1.|one\na)|sub\n2.|two\n*|dot\n|";
    QTest::newRow("WordPad into a new document") << kNumbering << 0 << 2 << QByteArray() << 0
                                                 << "(a)|one\n(b)|two\n*|dot\n|";
    QTest::newRow("LibreOffice after a document's own lists of the same numbers")
        << office << 1 << 7 << kDocument << 4 << "1.|one\na)|sub\n2.|two\n*|dot\n" + officeItems + "|after";
    QTest::newRow("Word into a document whose list of the same number and id differs")
        << kDocument << 0 << 2 << listFrom(4, {"x", "y"}, false) << 2 << "4.|x\n5.|y\n1.|one\na)|sub\n2.|two\n|after";
    QTest::newRow("LibreOffice at the start of another list's item")
        << office << 1 << 2 << kDocument << 2 << "1.|one\na)|sub\n1.|Первый пункт\na)|Подпункт а\n2.|two\n*|dot\n|after";
    // Numbers as high as they go, the same in both documents for lists that differ: the pasted list takes others.
    const auto highest = [](int format, const QByteArray& items) {
      return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc" +
             QByteArray::number(format) + "{\\leveltext\\'02\\'00.;}}\\listid2147483647}}{\\*\\listoverridetable"
             "{\\listoverride\\listid2147483647\\ls2147483647}}" + items + "\\pard after\\par}";
    };
    QTest::newRow("numbers as high as they go, taken by another list")
        << highest(1, "\\pard\\ls2147483647 p\\par\\pard\\ls2147483647 q\\par") << 0 << 1
        << highest(0, "\\pard\\ls2147483647 own\\par") << 1 << "1.|own\nI.|p\nII.|q\n|after";
    QTest::newRow("from a document holding the same lists: joined to them")
        << office << 1 << 2 << office << 8
        << "|Списки разных уровней:\n" + officeItems + "3.|Первый пункт\na)|Подпункт а\n|После списков.";
  }
  void listItemsPastedFromAnotherDocumentKeepTheirLists() {
    QFETCH(QByteArray, source);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QByteArray, target);
    QFETCH(int, at);
    QFETCH(QString, labels);
    RichEditWidget from;
    QCOMPARE(StreamHelpers::streamIn(from, TStreamFormat::RichText, source), 0);
    selectIn(from, from.document()->findBlockByNumber(first).position(), from.document()->findBlockByNumber(last + 1).position());
    from.copy();
    RichEditWidget into;
    if (!target.isEmpty()) QCOMPARE(StreamHelpers::streamIn(into, TStreamFormat::RichText, target), 0);
    placeCaret(into, into.document()->findBlockByNumber(at).position());
    into.paste();
    const QString shown = ::labels(*into.document());
    QCOMPARE(shown, labels);
    const QByteArray saved = StreamHelpers::streamOut(*into.document());
    QTextEdit reading;
    QCOMPARE(StreamHelpers::streamIn(reading, TStreamFormat::RichText, saved), 0);
    QCOMPARE(::labels(*reading.document()), shown);
    QCOMPARE(StreamHelpers::streamOut(*reading.document()), saved);
  }

  // The editor moves the caret and deletes itself in a paragraph of many thousand characters; there too a
  // deletion leaves the items in the lists that a reading of the saved file makes.
  void aDeletionInALongParagraphJoinsListsToo_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
  }
  void aDeletionInALongParagraphJoinsListsToo() {
    QFETCH(int, key);
    const QByteArray document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}" + kTable +
                                "\\pard\\ls1 one\\par\\pard\\ls1\\ilvl1 sub\\par\\pard\\ls1 " +
                                QByteArray("long words ").repeated(7000) +
                                "\\par\\pard\\ls1\\ilvl1 sub2\\par\\pard after\\par}";
    RichEditWidget editor;
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(StreamHelpers::streamIn(editor, TStreamFormat::RichText, document), 0);
    const QTextBlock longItem = editor.document()->findBlockByNumber(2);
    auto* layout = qobject_cast<OnDemandLayout*>(editor.document()->documentLayout());
    QVERIFY(layout && layout->inPieces(longItem));
    const QString before = ::labels(*editor.document());
    selectIn(editor, longItem.next().position(), longItem.position());  // the caret in the long item
    QTest::keyClick(&editor, Qt::Key(key));
    const QString shown = ::labels(*editor.document());
    QCOMPARE(shown, "1.|one\na)|sub\nb)|sub2\n|after");
    editor.undo();  // the deletion and the joining are one step
    QCOMPARE(::labels(*editor.document()), before);
    editor.redo();
    QCOMPARE(::labels(*editor.document()), shown);
    const QByteArray saved = StreamHelpers::streamOut(*editor.document());
    QTextEdit reading;
    QCOMPARE(StreamHelpers::streamIn(reading, TStreamFormat::RichText, saved), 0);
    QCOMPARE(::labels(*reading.document()), shown);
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
