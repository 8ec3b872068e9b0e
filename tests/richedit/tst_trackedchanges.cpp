// Tracked changes in the text document: inserted and deleted runs keep their marks, deleted text shows struck
// through and stays in the text, and a save writes the marks back as they came.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "StreamHelpers.h"

namespace {

const QByteArray kDocument =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red0\\green128\\blue0;}"
    "{\\*\\revtbl {Unknown;}{Anna;}{Boris;}}\\revisions "
    "\\pard The {\\revised\\revauth1\\revdttm-1845164856 quick }fox {\\deleted\\revauthdel2\\revdttmdel1141254208 "
    "jumped}{\\revised\\revauth2\\revdttm1141254208 leaps} over the {\\deleted\\strike\\revauthdel1 struck }"
    "{\\strike plain strike} dog {\\revised\\revauth2\\revdttm5\\uld\\cf1 own}.\\par}";

// The format of the first character of `text` in the document.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text) {
  QTextCursor cursor = document.find(text);
  if (cursor.isNull()) return {};
  cursor.setPosition(cursor.selectionStart() + 1);
  return cursor.charFormat();
}

}  // namespace

class TrackedChangesTest : public QObject {
  Q_OBJECT

 private slots:
  void deletedTextShowsStruckThroughAndStays() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QCOMPARE(edit.toPlainText(), QString("The quick fox jumpedleaps over the struck plain strike dog own."));
    QVERIFY(formatOf(*edit.document(), "jumped").fontStrikeOut());
    QVERIFY(!formatOf(*edit.document(), "leaps").fontStrikeOut());
    QVERIFY(!formatOf(*edit.document(), "quick").fontStrikeOut());
    QVERIFY(formatOf(*edit.document(), "plain").fontStrikeOut());
  }

  // Inserted text shows underlined in its author's colour; a run's own underline and colour stay as they are.
  void insertedTextShowsUnderlinedInItsAuthorsColour() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    const QTextDocument& document = *edit.document();
    const QTextCharFormat anna = formatOf(document, "quick");
    const QTextCharFormat boris = formatOf(document, "leaps");
    QCOMPARE(anna.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(boris.underlineStyle(), QTextCharFormat::SingleUnderline);
    QVERIFY(anna.hasProperty(QTextFormat::ForegroundBrush) && boris.hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(anna.foreground().color() != boris.foreground().color());
    QCOMPARE(formatOf(document, "own").underlineStyle(), QTextCharFormat::DotLine);
    QCOMPARE(formatOf(document, "own").foreground().color(), QColor(0, 128, 0));
    for (const char* plain : {"fox", "jumped", "dog"}) {
      QCOMPARE(formatOf(document, plain).underlineStyle(), QTextCharFormat::NoUnderline);
      QVERIFY(!formatOf(document, plain).hasProperty(QTextFormat::ForegroundBrush));
    }
  }

  void marksAreWrittenBackWithTheirAuthorsAndTimes_data() {
    QTest::addColumn<QByteArray>("expected");
    // Each change in a group of its own: some readers end a change only at its group's end.
    QTest::newRow("inserted") << QByteArray("{\\revised\\revauth1\\revdttm-1845164856 quick }fox");
    QTest::newRow("deleted, its strike-through only shown")
        << QByteArray("{\\deleted\\revauthdel2\\revdttmdel1141254208 jumped}");
    QTest::newRow("inserted by another") << QByteArray("{\\revised\\revauth2\\revdttm1141254208 leaps}");
    QTest::newRow("deleted text that was struck through") << QByteArray("{\\deleted\\revauthdel1 \\strike struck }");
    QTest::newRow("inserted, its own underline and colour") << QByteArray("{\\revised\\revauth2\\revdttm5 \\uld\\cf1 own}.");
    QTest::newRow("the table of authors") << QByteArray("{\\*\\revtbl{Unknown;}{Anna;}{Boris;}}");
    QTest::newRow("changes are tracked") << QByteArray("\\revisions");
  }
  void marksAreWrittenBackWithTheirAuthorsAndTimes() {
    QFETCH(QByteArray, expected);
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains(expected), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  // A paragraph mark and a note's mark can be changes of their own: inserted or deleted with the text before them
  // or alone. Each is written inside its change's group, as it came.
  void marksOfParagraphsAndNotesKeepTheirOwnChanges_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a paragraph inserted with its mark")
        << QByteArray("\\pard one{\\revised\\revauth1\\revdttm5  two\\par}\\pard three\\par")
        << QByteArray("\\pard one{\\revised\\revauth1\\revdttm5  two\\par}\r\n\\pard three\\par");
    QTest::newRow("a deleted mark alone joins two paragraphs")
        << QByteArray("\\pard one{\\deleted\\revauthdel2\\revdttmdel6\\par}\\pard two\\par")
        << QByteArray("\\pard one{\\deleted\\revauthdel2\\revdttmdel6 \\par}\r\n\\pard two\\par");
    QTest::newRow("a note's mark inserted alone")
        << QByteArray("\\pard one{\\revised\\revauth2\\revdttm7\\super\\chftn{\\*\\footnote\\pard\\plain note.}} two\\par")
        << QByteArray("{\\super \\revised\\revauth2\\revdttm7 \\chftn\r\n{\\*\\footnote\\pard\\plain note.}} two\\par");
  }
  void marksOfParagraphsAndNotesKeepTheirOwnChanges() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    QTextEdit edit;
    const QByteArray document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\*\\revtbl {Unknown;}{Anna;}{Boris;}}" + body + "}";
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, document), 0);
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains(expected), saved.constData());
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  // Deleting a deleted run takes it and its mark away; the text around keeps its own.
  void removingADeletionRemovesItsMark() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor = edit.document()->find("jumped");
    cursor.removeSelectedText();
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(!saved.contains("\\revauthdel2") && !saved.contains("jumped"), saved.constData());
    QVERIFY2(saved.contains("{\\revised\\revauth2\\revdttm1141254208 leaps}"), saved.constData());
  }
};

QTEST_MAIN(TrackedChangesTest)
#include "tst_trackedchanges.moc"
