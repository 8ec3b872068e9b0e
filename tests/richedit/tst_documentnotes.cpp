/*
 * Feeds small RTF bodies with foot- and endnotes into an editor, then checks the marks from
 * several sides: number, tip, place on the line, painted pixels, saved bytes and clipboard data. A
 * test wraps its body with rtfDocument, streams it in, and mostly reads the result through
 * marks(), which walks the document afresh at each call and so shows the numbering as it stands
 * after an edit. In the text a mark is one object replacement character, so positions count it as
 * a single character. Tests that depend on key or help events use RichEditWidget; the others do
 * with a plain QTextEdit.
 */
#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>
#include <memory>

#include "StreamHelpers.h"
#include "richedit/DocumentNotes.h"
#include "richedit/RichClipboard.h"
#include "richedit/RichEditWidget.h"

// Foot- and endnotes: read from RTF, shown as their marks with the note as a tool tip, edited, and written back.
class DocumentNotesTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs these slots as tests, except those ending in _data: such a slot fills a table for
  // the slot named before the suffix, which then runs once per row. The two names must stay in
  // step, or the QFETCH calls find no data.
  void marksShowTheirNumbers_data();
  void marksShowTheirNumbers();
  void marksTakeRoom();
  void aSelectedLineOfMarksIsHighlightedToItsEnd_data();
  void aSelectedLineOfMarksIsHighlightedToItsEnd();
  void marksStandRaised_data();
  void marksStandRaised();
  void notesAreWrittenBackAsTheyCame();
  void deletingAMarkDeletesItsNote();
  void marksRenumberAsTheTextChanges();
  void typingBesideAMarkIsText_data();
  void typingBesideAMarkIsText();
  void theMarkShowsItsNoteAsToolTip();
  void copyLeavesTheMarksOutOfItsText();
};

namespace {

// The code page 1251 and font charset 204 in the header are what turn escapes such as \'c2 in a
// body into Cyrillic letters. The closing brace is added here, so a body must balance its own
// braces.
QByteArray rtfDocument(const QByteArray& body) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}" + body + "}";
}

// One note mark as found in the document. The position goes stale with the next edit before it, so
// tests that edit take the list again afterwards.
struct Mark {
  int position;
  QString label;
  QString tip;
};

// Lists the marks in text order. The number comes from DocumentNotes::label, asked with the mark's
// position, while the tip is read straight from the character format.
QList<Mark> marks(QTextDocument& document) {
  QList<Mark> out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!DocumentNotes::isNote(fragment.charFormat())) continue;
      // A fragment covers neighbouring characters of equal format, so one fragment could hold
      // several marks; going through it character by character gives each its own entry and
      // position.
      for (int i = 0; i < fragment.length(); ++i) {
        const int at = fragment.position() + i;
        out.append({at, DocumentNotes::label(document, at, fragment.charFormat()), fragment.charFormat().toolTip()});
      }
    }
  return out;
}

QStringList labels(QTextDocument& document) {
  QStringList out;
  for (const Mark& mark : marks(document)) out << mark.label;
  return out;
}

// The text becomes "a", mark, " b", mark, " c", mark, with the marks at positions 1, 4 and 7. The
// middle note is an endnote through \ftnalt, and \aftnnrlc sets endnotes in small roman, so the
// labels run 1, i, 2: the two kinds are counted apart.
const QByteArray kThreeNotes = "\\aftnnrlc a{\\super\\chftn{\\footnote\\pard one}} b{\\super\\chftn{\\footnote\\ftnalt\\pard end}}"
                               " c{\\super\\chftn{\\footnote\\pard two}}\\par";

}  // namespace

void DocumentNotesTest::marksShowTheirNumbers_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("labels");
  QTest::addColumn<QStringList>("tips");
  QTest::newRow("footnotes in arabic, endnotes in roman")
      << kThreeNotes << QString("a\uFFFC b\uFFFC c\uFFFC") << QStringList{"1", "i", "2"} << QStringList{"one", "end", "two"};
  // Counting starts at 3 and is shown in letters, so the first note is the third letter, c, and
  // the next is d.
  QTest::newRow("from a start, in letters")
      << QByteArray("\\ftnstart3\\ftnnalc a{\\super\\chftn{\\footnote x}}{\\super\\chftn{\\footnote y}}\\par")
      << QString("a\uFFFC\uFFFC") << QStringList{"c", "d"} << QStringList{"x", "y"};
  // The star is written as plain text before the note and becomes its label. It uses up no number:
  // the automatic note after it is 1, not 2. The star inside the note stays part of the tip.
  QTest::newRow("a mark of its own takes no number")
      << QByteArray("a{\\super *}{\\footnote\\pard{\\super *} starred}b{\\super\\chftn{\\footnote\\pard x}}\\par")
      << QString("a\uFFFCb\uFFFC") << QStringList{"*", "1"} << QStringList{"* starred", "x"};
  // Paragraphs of a note are joined by a line break in the tip, and the \par that ends the last
  // one leaves no empty line behind. The escapes check that note text is decoded by the code page
  // like body text.
  QTest::newRow("a note of several paragraphs")
      << QByteArray("a{\\super\\chftn{\\footnote\\pard First.\\par\\pard \\'c2\\'f2\\'ee\\'f0\\'ee\\'e9.\\par}}\\par")
      << QString("a\uFFFC") << QStringList{"1"} << QStringList{QString::fromUtf8("First.\nВторой.")};
}

void DocumentNotesTest::marksShowTheirNumbers() {
  QFETCH(QByteArray, body);
  QFETCH(QString, text);
  QFETCH(QStringList, labels);
  QFETCH(QStringList, tips);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument(body)), 0);
  // Comparing the whole paragraph also shows that no note text has leaked into the body.
  QCOMPARE(edit.document()->firstBlock().text(), text);
  // The local variable from QFETCH hides the helper of the same name, hence the leading colons.
  QCOMPARE(::labels(*edit.document()), labels);
  QStringList gotTips;
  for (const Mark& mark : marks(*edit.document())) gotTips << mark.tip;
  QCOMPARE(gotTips, tips);
}

// Measures the same line with and without a mark; the mark must add width, or it would be drawn
// over its neighbours.
void DocumentNotesTest::marksTakeRoom() {
  QTextEdit with, without;
  QCOMPARE(StreamHelpers::streamIn(with, TStreamFormat::RichText, rtfDocument("ab{\\super\\chftn{\\footnote x}}\\par")), 0);
  QCOMPARE(StreamHelpers::streamIn(without, TStreamFormat::RichText, rtfDocument("ab\\par")), 0);
  const auto width = [](QTextEdit& edit) {
    QTextDocument& document = *edit.document();
    document.documentLayout()->blockBoundingRect(document.firstBlock());  // lays the block out
    // A block's length counts its paragraph separator, so length minus one is the place after the
    // last character: 3 for "ab" with a mark, 2 for "ab" alone.
    return document.firstBlock().layout()->lineAt(0).cursorToX(document.firstBlock().length() - 1);
  };
  QVERIFY2(width(with) > width(without), qPrintable(QString("%1 vs %2").arg(width(with)).arg(width(without))));

  // A table that comes in gives the document another layout, which draws the marks too.
  const double before = width(with);
  const QAbstractTextDocumentLayout* layout = with.document()->documentLayout();
  QTextCursor end(with.document());
  end.movePosition(QTextCursor::End);
  end.insertTable(1, 1);
  QVERIFY(with.document()->documentLayout() != layout);
  // The table goes in at the document's end and leaves the first paragraph as it was, so both
  // layouts have to give the line exactly the same width.
  QCOMPARE(width(with), before);
}

// The line's own width takes in its marks: the selection of the whole line is drawn up to its end, in both layouts.
void DocumentNotesTest::aSelectedLineOfMarksIsHighlightedToItsEnd_data() {
  QTest::addColumn<QByteArray>("after");
  // Both rows show the same first line; what follows it decides which layout draws it.
  QTest::newRow("the editor's layout") << QByteArray("\\pard z\\par");
  QTest::newRow("Qt's layout, for a table") << QByteArray("\\trowd\\cellx2000\\pard\\intbl z\\cell\\row");
}

void DocumentNotesTest::aSelectedLineOfMarksIsHighlightedToItsEnd() {
  QFETCH(QByteArray, after);
  QTextEdit edit;
  edit.resize(600, 200);
  edit.show();
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument("\\fs24 " + kThreeNotes + after)), 0);
  const QTextBlock line = edit.document()->firstBlock();
  QTextCursor selection(line);
  // Stops before the paragraph separator, so the selection ends just after the last mark and
  // cursorRect() below gives the line's end.
  selection.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
  edit.setTextCursor(selection);
  QImage shown(edit.viewport()->size(), QImage::Format_RGB32);
  edit.viewport()->render(&shown);
  const QRect end = edit.cursorRect();
  const QColor highlight = edit.palette().color(QPalette::Active, QPalette::Highlight);
  // Scans one pixel row at half the caret's height and keeps the last column in the highlight
  // colour. Letters break the colour up in places, which does not matter since just the rightmost
  // hit counts; with no hit the value stays -1 and the check fails.
  int right = -1;
  for (int x = 0; x < shown.width(); ++x)
    if (QColor(shown.pixel(x, end.center().y())) == highlight) right = x;
  // Two pixels of slack allow for the caret's own width and for rounding.
  QVERIFY2(right >= end.left() - 2, qPrintable(QString("highlight ends at %1, the line at %2").arg(right).arg(end.left())));
}

void DocumentNotesTest::marksStandRaised_data() {
  QTest::addColumn<QByteArray>("mark");
  QTest::addRow("numbered, in raised text") << QByteArray("{\\super\\chftn{\\footnote x}}");
  QTest::addRow("numbered, in plain text") << QByteArray("{\\chftn{\\footnote x}}");
  QTest::addRow("a mark of its own") << QByteArray("{\\super *}{\\footnote\\pard{\\super *} x}");
}

// A mark reads as a note's mark only when it stands above the line's baseline, as raised text does.
void DocumentNotesTest::marksStandRaised() {
  // Paints the document into an image and looks for the lowest dark pixel in the mark's column, so
  // it tests what is drawn and not what a format claims.
  QFETCH(QByteArray, mark);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument("\\fs48 ab" + mark + "\\par")), 0);
  QTextDocument& document = *edit.document();
  // Wide enough for the short text to stay on one line, which is the line read below.
  document.setTextWidth(400);
  const QRectF block = document.documentLayout()->blockBoundingRect(document.firstBlock());
  const QTextLine line = document.firstBlock().layout()->lineAt(0);
  QImage image(block.toAlignedRect().adjusted(0, 0, 2, 2).size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  document.drawContents(&painter);
  painter.end();

  // The mark is the third character, between cursor places 2 and 3. Starting one pixel further
  // right keeps the edge of the "b" out of the scan, since that letter stands on the baseline.
  const int left = static_cast<int>(block.left() + line.cursorToX(2)) + 1;
  const int right = static_cast<int>(block.left() + line.cursorToX(3));
  int lowestInk = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = left; x < right; ++x)
      if (qGray(image.pixel(x, y)) < 128) lowestInk = y;
  QVERIFY2(lowestInk >= 0, "the mark draws nothing");
  const double baseline = block.top() + line.y() + line.ascent();
  // The ink must end more than a fifth of the ascent above the baseline: with an ascent of 30,
  // more than 6 pixels above it. A mark set on the baseline would fail.
  QVERIFY2(lowestInk < baseline - line.ascent() / 5,
           qPrintable(QString("the mark's ink ends at %1, the baseline is at %2").arg(lowestInk).arg(baseline)));
}

void DocumentNotesTest::notesAreWrittenBackAsTheyCame() {
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument(kThreeNotes)), 0);
  const QByteArray saved = StreamHelpers::streamOut(*edit.document());
  // The saved bytes are searched for these groups and not compared with the input, because the
  // writer breaks lines in its own way, as after \chftn here.
  for (const char* group : {"{\\super \\chftn\r\n{\\footnote\\pard one}}", "{\\footnote\\ftnalt\\pard end}", "{\\footnote\\pard two}",
                            "\\aftnnrlc"})
    QVERIFY2(saved.contains(group), saved.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, saved), 0);
  QCOMPARE(labels(*again.document()), (QStringList{"1", "i", "2"}));
  // Saving what was read from a save has to give the same bytes, so repeated saving changes
  // nothing further.
  QCOMPARE(StreamHelpers::streamOut(*again.document()), saved);
}

void DocumentNotesTest::deletingAMarkDeletesItsNote() {
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument(kThreeNotes)), 0);
  // Undo must be on before the deletion, or the undo() below would have nothing to take back.
  edit.document()->setUndoRedoEnabled(true);
  QTextCursor cursor(edit.document());
  cursor.setPosition(marks(*edit.document()).first().position);
  // Deletes the character to the right of position 1, which is the mark itself; the note has no
  // text of its own in the document to delete.
  cursor.deleteChar();
  QCOMPARE(labels(*edit.document()), (QStringList{"i", "1"}));  // the footnote after it is the first now
  QByteArray saved = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(!saved.contains("one") && saved.contains("two"), saved.constData());
  edit.document()->undo();
  QCOMPARE(labels(*edit.document()), (QStringList{"1", "i", "2"}));
  saved = StreamHelpers::streamOut(*edit.document());
  // Undo has to bring back the note's content along with its mark, not just the placeholder
  // character.
  QVERIFY2(saved.contains("{\\footnote\\pard one}"), saved.constData());
}

void DocumentNotesTest::marksRenumberAsTheTextChanges() {
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument(kThreeNotes)), 0);
  QCOMPARE(labels(*edit.document()), (QStringList{"1", "i", "2"}));
  QTextCursor cursor(edit.document());
  // The cursor stands at the start, so the 13 typed characters push the marks from 1, 4 and 7 to
  // 14, 17 and 20.
  cursor.insertText("typed before ");  // moves the marks, numbers none
  QCOMPARE(labels(*edit.document()), (QStringList{"1", "i", "2"}));
  QVERIFY(RichClipboard::insertRtf(cursor, rtfDocument("{\\super\\chftn{\\footnote\\pard pasted}}")));
  // The pasted footnote comes first in the text and takes number 1, moving the old 1 and 2 to 2
  // and 3; the endnote keeps its i.
  QCOMPARE(labels(*edit.document()), (QStringList{"1", "2", "i", "3"}));
  QCOMPARE(marks(*edit.document()).first().tip, QString("pasted"));
  // Cutting a stretch with two notes in it.
  const QList<Mark> before = marks(*edit.document());
  cursor.setPosition(before[0].position);
  // The added 1 takes the third mark into the selection. What goes is the pasted footnote, the
  // footnote "one" and the endnote, so "two" falls from number 3 to 1.
  cursor.setPosition(before[2].position + 1, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  QCOMPARE(labels(*edit.document()), (QStringList{"1"}));
  QCOMPARE(marks(*edit.document()).first().tip, QString("two"));
}

// Qt gives typed text the format of the character before it, or of the one after it at the start
// of a paragraph. The two rows put the caret where that neighbour is a mark.
void DocumentNotesTest::typingBesideAMarkIsText_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("at");
  QTest::newRow("after the mark") << QByteArray("a{\\super\\chftn{\\footnote x}}\\par") << 2;
  QTest::newRow("before a mark that starts the paragraph") << QByteArray("{\\super\\chftn{\\footnote x}} b\\par") << 0;
}

void DocumentNotesTest::typingBesideAMarkIsText() {
  QFETCH(QByteArray, body);
  QFETCH(int, at);
  RichEditWidget edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument(body)), 0);
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(at);
  edit.setTextCursor(cursor);
  // Key events are sent to the widget because its handling of typing is under test; inserting
  // through a cursor would go round it.
  QTest::keyClicks(&edit, "zz");
  QCOMPARE(marks(*edit.document()).size(), 1);
  QTextCursor typed(edit.document());
  // A cursor's character format is that of the character before it, so two places past the start
  // it describes the second "z". It must have shed the note, the raised position and the tip
  // alike.
  typed.setPosition(at + 2);
  const QTextCharFormat format = typed.charFormat();
  QVERIFY(!DocumentNotes::carriesNote(format));
  QCOMPARE(format.verticalAlignment(), QTextCharFormat::AlignNormal);
  QVERIFY(format.toolTip().isEmpty());
  const QByteArray saved = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(saved.contains("zz") && !saved.contains("{\\footnote zz") && !saved.contains("\\super zz"), saved.constData());
}

void DocumentNotesTest::theMarkShowsItsNoteAsToolTip() {
  RichEditWidget edit;
  edit.resize(400, 200);
  edit.show();
  QVERIFY(QTest::qWaitForWindowExposed(&edit));
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument("word{\\super\\chftn{\\footnote The note.}} more\\par")), 0);
  QTextCursor before(edit.document());
  before.setPosition(4);
  QTextCursor after(edit.document());
  after.setPosition(5);
  // "word" fills positions 0 to 3, so the carets at 4 and 5 bound the mark, and the centre of
  // their union lies on it.
  const QRect mark = edit.cursorRect(before).united(edit.cursorRect(after));
  const QPoint on(mark.center().x(), mark.center().y());
  QHelpEvent event(QEvent::ToolTip, on, edit.viewport()->mapToGlobal(on));
  // Sent to the viewport, which receives mouse and help events for a scroll area; the event's
  // first point is in viewport coordinates too.
  QApplication::sendEvent(edit.viewport(), &event);
  QTRY_COMPARE(QToolTip::text(), QString("The note."));
  QToolTip::hideText();
  // Hiding a tool tip can take a moment. Without this wait the first tip could still be up and be
  // taken for one shown over plain text.
  QTRY_VERIFY(!QToolTip::isVisible());

  // Over plain text, no note.
  const QPoint away(edit.cursorRect(after).right() + 30, mark.center().y());
  QHelpEvent elsewhere(QEvent::ToolTip, away, edit.viewport()->mapToGlobal(away));
  QApplication::sendEvent(edit.viewport(), &elsewhere);
  QVERIFY(!QToolTip::isVisible());
}

void DocumentNotesTest::copyLeavesTheMarksOutOfItsText() {
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument("a{\\super\\chftn{\\footnote note}}b\\par")), 0);
  QTextCursor all(edit.document());
  all.select(QTextCursor::Document);
  // The data is not handed to the clipboard, so the test owns it and has to delete it.
  const std::unique_ptr<QMimeData> data(RichClipboard::mimeData(all.selection(), *edit.document()));
  QCOMPARE(data->text(), QString("ab"));
  QVERIFY(!data->html().contains(QChar::ObjectReplacementCharacter));
  // The same selection carries the note in its RTF, so pasting between rich editors can keep what
  // the plain text and HTML leave out.
  QVERIFY2(RichClipboard::rtf(*data).contains("{\\footnote note}"), RichClipboard::rtf(*data).constData());
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(DocumentNotesTest)
#include "tst_documentnotes.moc"
