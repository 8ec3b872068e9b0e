// Fields and links in the text document: shown as their result, written back around it, never carried out.
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/DocumentFields.h"

namespace {

// The outer group is closed here, so the braces in `body` must balance. Font 0, Times, is the
// default for text that names no font.
QByteArray document(const QByteArray& body) { return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}" + body + "}"; }

// Two unlike fields in one paragraph: a link whose instruction has braces of its own and whose
// result is shown, and a PAGE without those braces and with no result at all.
const QByteArray kLink =
    document("\\pard See {\\field{\\*\\fldinst {HYPERLINK \"https://example.org/a\"}}{\\fldrslt the site}} now."
             "{\\field{\\*\\fldinst PAGE}}\\par");

// charFormat() tells the format of the character before the cursor, so the cursor goes one past
// the start of the match. In "See the site now." the word "site" starts at 8, and from 9 the
// format read is that of its "s". Setting the position also drops the selection made by find().
QTextCharFormat formatAt(const QTextDocument& document, const QString& needle) {
  QTextCursor at(document.find(needle));
  at.setPosition(at.selectionStart() + 1);
  return at.charFormat();
}

}  // namespace

// Most of these tests take one path: RTF in through streamIn(), a look at the document or an edit
// to it, then streamOut() and a search for exact bytes. The expected strings therefore also fix
// how the writer places spaces, braces and line ends, and have to change along with it.
class DocumentFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void linkTargets_data() {
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("target");
    QTest::newRow("quoted") << "HYPERLINK \"https://a.org/x y\"" << "https://a.org/x y";
    // Without quotes the address ends at the next space, and the text after \o is no part of the
    // target.
    QTest::newRow("bare, any case, with a tip") << " hyperlink mailto:a@b.org \\o \"Write\"" << "mailto:a@b.org";
    QTest::newRow("place in the document") << "HYPERLINK \\l \"_Toc1\"" << "#_Toc1";
    // The place after \l is joined to the address with "#", while the \t switch and its value
    // leave no trace in the target.
    QTest::newRow("address and place") << "HYPERLINK \"f.doc\" \\l \"sec\" \\t \"_blank\"" << "f.doc#sec";
    QTest::newRow("another field") << "INCLUDETEXT \"https://a.org/\"" << "";
    QTest::newRow("no address") << "HYPERLINK" << "";
  }

  void linkTargets() {
    QFETCH(QString, instruction);
    QFETCH(QString, target);
    // value_or() turns a missing target into an empty string, so the rows that expect "" pass for
    // either and do not tell them apart.
    QCOMPARE(DocumentFields::linkTarget(instruction).value_or(QString()), target);
  }

  void linkShowsItsTargetAndIsWrittenBack() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kLink), 0);
    // The PAGE field has no result and so adds nothing to the visible text, and the closing \par
    // adds no line.
    QCOMPARE(edit.toPlainText(), QString("See the site now."));
    const QTextCharFormat link = formatAt(*edit.document(), "site");
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), QString("https://example.org/a"));
    QCOMPARE(link.toolTip(), QString("https://example.org/a"));
    QVERIFY(link.fontUnderline());
    QVERIFY(!formatAt(*edit.document(), "now").isAnchor());
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/a\"}}{\\fldrslt the site}}"), saved);
    // PAGE came in without a result group and goes out with an empty one, so the saved text
    // differs from kLink here.
    QVERIFY2(saved.contains("{\\field{\\*\\fldinst PAGE}{\\fldrslt }}"), saved);
    QVERIFY2(!saved.contains("\\ul"), saved);  // the link's look is the editor's, not the document's
    // Reading the saved text and saving again must give the same bytes, so that a document does
    // not drift a little with each save.
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  // Typing inside a link's text, formatting part of it, or a paragraph break inside it: one field, around it all.
  void editsInsideAFieldKeepOneField_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("typing") << "type" << QByteArray("{\\fldrslt the siXte}}");
    QTest::newRow("bold part") << "bold" << QByteArray("{\\fldrslt the \\b si\\b0 te}}");
    // The link's group stays open over the \par and closes after "te" in the second paragraph, so
    // one field spans both.
    QTest::newRow("paragraph break") << "break" << QByteArray("{\\fldrslt the si\r\n{\\field{\\*\\fldinst PAGE}{\\fldrslt }}\\par\r\n\\pard te}} now.");
  }

  void editsInsideAFieldKeepOneField() {
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);
    QTextEdit editor;
    QCOMPARE(StreamHelpers::streamIn(editor, TStreamFormat::RichText, kLink), 0);
    QTextCursor cursor = editor.document()->find("site");
    // Drops the selection and puts the cursor between "si" and "te", inside the link's text.
    cursor.setPosition(cursor.selectionStart() + 2);
    if (edit == "type") {
      // Text inserted without a format takes the one at the cursor, here the link's, which is how
      // the X comes to belong to the field.
      cursor.insertText("X");
    } else if (edit == "bold") {
      // Selects "si" backwards from the cursor. Merging then adds only the weight and leaves the
      // other properties of the run, the link's among them, as they were.
      cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
      QTextCharFormat bold;
      bold.setFontWeight(QFont::Bold);
      cursor.mergeCharFormat(bold);
    } else {
      cursor.insertBlock();
    }
    const QByteArray saved = StreamHelpers::streamOut(*editor.document());
    // contains() alone would also pass if the instruction were written again for each run or
    // paragraph that the edit made.
    QCOMPARE(saved.count("HYPERLINK"), 1);
    QVERIFY2(saved.contains(expected), saved);
  }

  // The result that the file holds is shown; the file an INCLUDETEXT names is never read.
  void fileFieldsStayInert() {
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.txt");
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("SECRET CONTENT");
    // Closing writes out the buffered text. Otherwise the file might still be empty while the RTF
    // is read, and the test would prove nothing.
    file.close();
    const QByteArray rtf = document("\\pard {\\field{\\*\\fldinst INCLUDETEXT \"" + secret.toUtf8() +
                                    "\"}{\\fldrslt shown result}}\\par");
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), 0);
    // The file exists and its text differs from the stored result, so a reader that opened it
    // would give "SECRET CONTENT" here.
    QCOMPARE(edit.toPlainText(), QString("shown result"));
    QVERIFY(!formatAt(*edit.document(), "shown").isAnchor());
    QVERIFY(StreamHelpers::streamOut(*edit.document()).contains("INCLUDETEXT \"" + secret.toUtf8() + "\""));
  }

  // Each field ends in its own paragraph unless the next paragraph's text is still inside it.
  void fieldsEndWithTheirParagraph() {
    QTextEdit edit;
    // The empty paragraph after field A shows whether A's group closes before its own \par or is
    // dragged along to the next text. Field C has a \par within its result and so has to stay open
    // over it.
    const QByteArray rtf = document("\\pard {\\field{\\*\\fldinst A}{\\fldrslt one}}\\par\\pard\\par"
                                    "\\pard {\\field{\\*\\fldinst B}{\\fldrslt two}}\\par"
                                    "\\pard {\\field{\\*\\fldinst C}{\\fldrslt three\\par four}}\\par");
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), 0);
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("{\\fldrslt one}}\\par\r\n\\pard \\par\r\n\\pard {\\field{\\*\\fldinst B}{\\fldrslt two}}\\par"),
             saved.constData());
    QVERIFY2(saved.contains("{\\fldrslt three\\par\r\n\\pard four}}"), saved.constData());
  }

  // A field whose result runs on into the next cell of its row, or past the row's end into the next row, stays
  // one field across the cell's or the row's end.
  void fieldsGoOnIntoTheNextCellAndRow() {
    QTextEdit edit;
    // The link starts in the first cell of its row and ends in the second. Field A starts in the
    // last cell of the second row and ends in the first cell of the third, so the new row's \trowd
    // and \cellx definitions fall inside its result.
    const QByteArray rtf = document(
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl {\\field{\\*\\fldinst HYPERLINK \"https://a.org/\"}{\\fldrslt one\\cell two}}"
        "\\cell\\row\\trowd\\cellx2000\\cellx4000\\pard\\intbl x\\cell {\\field{\\*\\fldinst A}{\\fldrslt three\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl four}}\\cell y\\cell\\row\\pard after\\par");
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), 0);
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(saved.contains("{\\field{\\*\\fldinst HYPERLINK \"https://a.org/\"}{\\fldrslt one\\cell\r\n\\pard\\intbl two}}"),
             saved.constData());
    // The writer adds \trgaph0 to the row definition, which the input above does not have.
    QVERIFY2(saved.contains("{\\field{\\*\\fldinst A}{\\fldrslt three\\cell\\row\r\n"
                            "\\trowd\\trgaph0\\cellx2000\\cellx4000\r\n\\pard\\intbl four}}"),
             saved.constData());
    QCOMPARE(saved.count("HYPERLINK"), 1);
    QCOMPARE(saved.count("fldinst A"), 1);
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, saved), 0);
    QCOMPARE(StreamHelpers::streamOut(*edit.document()), saved);
  }

  void deletingALinkDeletesTheField() {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kLink), 0);
    // Only the visible result is removed. The instruction, which is not part of that text, has to
    // go with it, while PAGE, which shows no text at all, has to stay.
    edit.document()->find("the site").removeSelectedText();
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QVERIFY2(!saved.contains("HYPERLINK") && saved.contains("PAGE"), saved);
  }
};

QTEST_MAIN(DocumentFieldsTest)
#include "tst_documentfields.moc"
