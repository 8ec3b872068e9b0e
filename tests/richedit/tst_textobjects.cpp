/*
 * Reads small RTF bodies holding \v runs into a QTextEdit and checks the hidden words from several
 * sides: what shows, what is kept, how wide the line is, and what a copy or a save contains. The
 * words live in the character format of a fragment, where TextObjects finds them, so they are
 * absent from the shown text yet can be written back. Each test starts with rtfDocument and
 * StreamHelpers::streamIn, and goes on only if that returns 0.
 */
#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>
#include <memory>

#include "StreamHelpers.h"
#include "richedit/RichClipboard.h"
#include "richedit/TextObjects.h"

// Text the document keeps without showing it as text: read from RTF, laid out, copied and written back.
class TextObjectsTest : public QObject {
  Q_OBJECT

 private slots:
  void hiddenTextIsKeptButNotShown_data();
  void hiddenTextIsKeptButNotShown();
  void hiddenTextTakesNoRoom();
  void copyLeavesHiddenTextOut();
};

namespace {

// The body is set in \f0, whose \fcharset204 makes \'xx bytes Cyrillic; the row with escaped bytes
// depends on it.
QByteArray rtfDocument(const QByteArray& body) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}" + body + "}";
}

// The text of the first block as a reader sees it.
QString shownText(const QTextDocument& document) {
  // The fragment spans the whole document, so the bodies stay at one paragraph to compare with a
  // single line of text.
  return TextObjects::shown(QTextDocumentFragment(&document)).toPlainText();
}

}  // namespace

void TextObjectsTest::hiddenTextIsKeptButNotShown_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("hidden");
  QTest::newRow("a hidden group") << QByteArray("a{\\v secret}b\\par") << "ab" << "secret";
  // No \v0 or closing brace ends the run before \par. In Windows-1251 the bytes F1 EA F0 FB F2 are
  // the five letters expected.
  QTest::newRow("hidden to the paragraph's end") << QByteArray("a\\v\\'f1\\'ea\\'f0\\'fb\\'f2\\par") << "a" << "скрыт";
  QTest::newRow("formatted hidden text") << QByteArray("a{\\b\\v bold}c\\par") << "ac" << "bold";
  // The \line is kept inside the hidden text as U+2028, so it starts no new block and shows no
  // break.
  QTest::newRow("a line break inside") << QByteArray("a{\\v x\\line y}b\\par") << "ab" << QString("x") + QChar(0x2028) + "y";
}

void TextObjectsTest::hiddenTextIsKeptButNotShown() {
  QFETCH(QByteArray, body);
  QFETCH(QString, shown);
  QFETCH(QString, hidden);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument(body)), 0);
  QCOMPARE(shownText(*edit.document()), shown);
  QString kept;
  // Formatting can split a run into several fragments, so the pieces are joined in order before
  // the comparison.
  for (QTextBlock::iterator it = edit.document()->firstBlock().begin(); !it.atEnd(); ++it)
    if (TextObjects::isHidden(it.fragment().charFormat())) kept += TextObjects::hiddenText(it.fragment().charFormat());
  QCOMPARE(kept, hidden);

  // Written back as hidden text, it reads back the same.
  const QByteArray saved = StreamHelpers::streamOut(*edit.document());
  // The space after \v matters: \v0, or a longer control word beginning with v, would not match.
  QVERIFY2(saved.contains("\\v "), saved.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, saved), 0);
  QCOMPARE(StreamHelpers::streamOut(*again.document()), saved);
  QCOMPARE(shownText(*again.document()), shown);
}

void TextObjectsTest::hiddenTextTakesNoRoom() {
  QTextEdit with, without;
  with.resize(400, 200);
  without.resize(400, 200);
  QCOMPARE(StreamHelpers::streamIn(with, TStreamFormat::RichText, rtfDocument("ab{\\v a long stretch of hidden words}cd\\par")), 0);
  QCOMPARE(StreamHelpers::streamIn(without, TStreamFormat::RichText, rtfDocument("abcd\\par")), 0);
  // Gives -1 unless the block is laid out as exactly one line, so a wrapped or missing line fails
  // the checks below instead of passing with a partial width.
  const auto width = [](QTextEdit& edit) {
    QTextDocument& document = *edit.document();
    document.documentLayout()->blockBoundingRect(document.firstBlock());  // lays the block out
    const QTextLayout* layout = document.firstBlock().layout();
    return layout->lineCount() == 1 ? layout->lineAt(0).naturalTextWidth() : -1.0;
  };
  // Shaping across the object may differ by a pixel; the hidden words would take a hundred.
  QVERIFY(width(without) > 0);
  QVERIFY2(qAbs(width(with) - width(without)) < 2, qPrintable(QString::number(width(with))));
}

void TextObjectsTest::copyLeavesHiddenTextOut() {
  QTextEdit edit;
  // The space before the closing brace is hidden with the word, which leaves one space between
  // "shown" and "text".
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtfDocument("shown {\\v secret }text\\par")), 0);
  QTextCursor all(edit.document());
  all.select(QTextCursor::Document);
  std::unique_ptr<QMimeData> data(RichClipboard::mimeData(all.selection(), *edit.document()));
  QCOMPARE(data->text(), QString("shown text"));
  QVERIFY(!data->html().contains("secret"));
  QVERIFY(!data->html().contains(QChar(QChar::ObjectReplacementCharacter)));
  // The RTF of a copy keeps it, hidden, as a word processor's copy does.
  QVERIFY(RichClipboard::rtf(*data).contains("\\v secret"));
}

QTEST_MAIN(TextObjectsTest)
#include "tst_textobjects.moc"
