// RTF that the text document does not model survives opening, editing and saving.
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/KeptRtf.h"

namespace {

// Has items at each level the tests tell apart: document settings before the text, a header and
// footer of the section, a bookmark round "beta gamma", a second section with columns, an item at
// the end of a paragraph, and a group after the last paragraph.
const QByteArray kDocument =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\info{\\title Report}}\\paperw11906\\paperh16838\\margl1134"
    "\\sectd{\\header\\pard Running head\\par}{\\footer\\pard Page foot\\par}\r\n"
    "\\pard Alpha {\\*\\bkmkstart here}beta gamma{\\*\\bkmkend here}\\par\r\n"
    "\\pard\\sect\\sectd\\cols2 \\pard Second section{\\*\\atnid X}\\par{\\*\\tail end}}";

// These are the items as they must stand in a save, byte for byte. The space after \sectd is not
// in kDocument; it is expected from the writer.
const QList<QByteArray> kKept = {
    "{\\info{\\title Report}}", "\\paperw11906\\paperh16838\\margl1134\\sectd ", "{\\header\\pard Running head\\par}",
    "{\\footer\\pard Page foot\\par}", "{\\*\\bkmkstart here}", "{\\*\\bkmkend here}", "\\sect\\sectd\\cols2 ",
    "{\\*\\atnid X}", "{\\*\\tail end}"};

// A count of exactly one catches an item written twice as well as one that is lost. A failure
// leaves just this helper: the calling test is marked failed but runs on.
void verifyEachOnce(const QByteArray& saved) {
  for (const QByteArray& kept : kKept)
    QVERIFY2(saved.count(kept) == 1, qPrintable(QString::fromLatin1(kept) + " in:\n" + QString::fromLatin1(saved)));
}

}  // namespace

class KeptRtfTest : public QObject {
  Q_OBJECT

 private slots:
  void openSaveOpenSaveGivesTheSameBytes() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument, 7), 0);
    // None of the kept groups may show up as text, and the section break counts as a plain
    // paragraph break.
    QCOMPARE(edit.toPlainText(), QString("Alpha beta gamma\nSecond section"));
    const QByteArray first = StreamHelpers::streamOut(*edit.document());
    verifyEachOnce(first);
    // Loads into the same editor again, so items left over from the first load would appear twice
    // and make the bytes differ.
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, first), 0);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), first);
  }

  // Typing into the text a kept item travels with, formatting part of it, and starting new paragraphs from
  // paragraphs that carry one write each item once, in its place.
  void editsNextToKeptItemsWriteEachOnce_data() {
    // A "\n" in the second column stands for a new paragraph, not a typed character, and an empty
    // expected text skips the check of the text.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("typing inside the bookmark") << "beta" << " delta" << false << "Alpha beta delta gamma";
    QTest::newRow("bold across the bookmark's run") << "Alpha be" << "" << true << "Alpha beta gamma";
    QTest::newRow("new paragraph after the one with a comment") << "Second section" << "\n" << false << "";
    QTest::newRow("new paragraph inside the bookmark") << "beta" << "\n" << false << "";
  }

  void editsNextToKeptItemsWriteEachOnce() {
    QFETCH(QString, after);
    QFETCH(QString, typed);
    QFETCH(bool, bold);
    QFETCH(QString, expectedText);
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor = edit.document()->find(after);
    QVERIFY(!cursor.isNull());
    // find() returns the match selected with the cursor at its end; dropping the selection leaves
    // the caret just behind the searched words.
    cursor.clearSelection();
    if (bold) {
      // The six characters after "Alpha be" are "ta gam", so the bookmarked run splits into "be",
      // "ta gam" and "ma". An item copied along with the format to each part would be written
      // three times.
      cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 6);
      QTextCharFormat format;
      format.setFontWeight(QFont::Bold);
      cursor.mergeCharFormat(format);
    }
    if (typed == "\n") cursor.insertBlock();
    else if (!typed.isEmpty()) cursor.insertText(typed);
    if (!expectedText.isEmpty()) QVERIFY(edit.toPlainText().startsWith(expectedText));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    verifyEachOnce(saved);
    // For plain typing the place is checked too: the new word must land between the two bookmark
    // groups.
    if (!bold && typed != "\n")
      QVERIFY2(saved.contains("{\\*\\bkmkstart here}beta delta gamma\r\n{\\*\\bkmkend here}"), saved.constData());
  }

  void deletingTheTextDeletesItsItems() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    QTextCursor cursor = edit.document()->find("beta gamma");
    cursor.removeSelectedText();
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    // The bookmark is tied to the deleted words and goes with them; the header belongs to the
    // section and stays although its text shrank.
    QVERIFY(!saved.contains("bkmkstart"));
    QVERIFY(saved.contains("{\\header\\pard Running head\\par}"));
  }

  // A metafile shows as a placeholder of its size, and goes back out as it came; deleting it deletes it.
  void metafileShowsAtItsSizeAndIsWrittenBack() {
    // The goal sizes are in twips, 1440 to the inch: at 96 pixels an inch, 1440 by 720 gives the
    // 96 by 48 checked below. \picw and \pich play no part in that result.
    const QByteArray pict = "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 0100090000}";
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText,
                                     "{\\rtf1\\ansi\\pard a" + pict + "b\\par}"),
             0);
    QCOMPARE(edit.toPlainText(), "a" + QString(QChar::ObjectReplacementCharacter) + "b");
    QTextCursor cursor(edit.document());
    // Position 2 is just behind the placeholder, and the format read there is that of the
    // character before. The same place lets deletePreviousChar() remove the picture later.
    cursor.setPosition(2);
    const QTextImageFormat image = cursor.charFormat().toImageFormat();
    QVERIFY(image.isValid());
    QCOMPARE(image.width(), 96.0);
    QCOMPARE(image.height(), 48.0);
    // The image format holds just a name; the placeholder picture itself must be found under it
    // among the document's resources.
    const QImage shown = edit.document()->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    QCOMPARE(shown.size(), QSize(96, 48));
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("a\r\n" + pict + "b"), saved.constData());
    cursor.deletePreviousChar();
    QVERIFY(!StreamHelpers::streamOut(*edit.document()).contains("wmetafile"));
  }

  // A picture written twice, as a shape's picture and an older copy for readers without shapes, is saved with
  // both copies together, as it came; deleting the picture leaves neither copy.
  void aPictureWrittenTwiceGoesWithItsPicture() {
    const QByteArray shape = "{\\*\\shppict{\\pict\\wmetafile8\\picwgoal1440\\pichgoal720 0100090000}}";
    const QByteArray older = "{\\nonshppict{\\pict\\wmetafile8\\picwgoal1440\\pichgoal720 0200}}";
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, "{\\rtf1\\ansi\\pard a" + shape + older + " b\\par}"),
             0);
    // Two groups come in but one placeholder is shown, so one deletion has to account for both.
    QCOMPARE(edit.toPlainText(), "a" + QString(QChar::ObjectReplacementCharacter) + " b");
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("a\r\n" + shape + older) && saved.contains(" b\\par"), saved.constData());
    QTextCursor cursor(edit.document());
    cursor.setPosition(2);
    cursor.deletePreviousChar();
    const QByteArray deleted = StreamHelpers::streamOut(*edit.document());
    // "a b" shows that the deletion took the placeholder alone and left the text on either side.
    QVERIFY2(!deleted.contains("wmetafile") && deleted.contains("a b"), deleted.constData());
  }

  void clearingForgetsTheDocumentItems() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kDocument), 0);
    edit.clear();
    // The header outlives the deletion of text, as deletingTheTextDeletesItsItems shows, so the
    // items of the document as a whole are cleared by a call of their own.
    KeptRtf::clear(*edit.document());
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(!saved.contains("header") && !saved.contains("paperw") && !saved.contains("tail"), saved.constData());
  }
};

QTEST_MAIN(KeptRtfTest)
#include "tst_keptrtf.moc"
