#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtTest>
#include <memory>

#include "StreamHelpers.h"
#include "richedit/RichEditWidget.h"

namespace {
const QString kData = QStringLiteral(QUILL_TEST_DATA);

void select(QTextEdit& edit, int from, int to) {
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
}

// What the clipboard holds after the editor copied its selection.
const QMimeData& copied(QTextEdit& edit) {
  edit.copy();
  return *QApplication::clipboard()->mimeData();
}

void offer(const QMap<QString, QByteArray>& forms) {
  auto* data = new QMimeData;
  for (auto it = forms.begin(); it != forms.end(); ++it) data->setData(it.key(), it.value());
  QApplication::clipboard()->setMimeData(data);
}

// The characters with a mark after each bold one: "R*tf".
QString textWithBold(const QTextDocument& document) {
  QString out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) out += '\n';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      out += fragment.text();
      if (fragment.charFormat().fontWeight() >= QFont::Bold) out += '*';
    }
  }
  return out;
}
// The group of `rtf` that starts with `opening`, through its closing brace; empty when there is none.
QByteArray groupAt(const QByteArray& rtf, const QByteArray& opening) {
  const qsizetype start = rtf.indexOf(opening);
  if (start < 0) return {};
  int depth = 0;
  for (qsizetype i = start; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') ++i;
    else if (rtf[i] == '{') ++depth;
    else if (rtf[i] == '}' && --depth == 0) return rtf.mid(start, i + 1 - start);
  }
  return {};
}

// The number the font table of `rtf` gives the font named `name`, or -1.
int fontNumber(const QByteArray& rtf, const QByteArray& name) {
  const QRegularExpression entry("\\{\\\\f(\\d+)[^{};]* " + QRegularExpression::escape(QString(name)) + ";\\}");
  const QRegularExpressionMatch match = entry.match(QString::fromLatin1(groupAt(rtf, "{\\fonttbl")));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// What the editor saves after `edit` read `document`, and `pasted` was pasted at its end.
QByteArray savedAfterPaste(const QByteArray& document, const QByteArray& pasted) {
  RichEditWidget edit;
  if (StreamHelpers::streamIn(edit, TStreamFormat::RichText, document) != 0) return {};
  offer({{"text/rtf", pasted}});
  edit.moveCursor(QTextCursor::End);
  edit.paste();
  return StreamHelpers::streamOut(*edit.document());
}

}  // namespace

class RichClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void copyOffersRtfHtmlAndText() {
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText,
                                     "{\\rtf1\\ansi\\ansicpg1251 plain {\\b \\'e6\\'e8\\'f0\\'ed\\'fb\\'e9} {\\i tail}\\par}"),
             int(esOk));
    select(edit, 6, 15);  // "жирный" and the space and "ta"
    const QMimeData& data = copied(edit);
    QCOMPARE(data.text(), QString::fromUtf8("жирный ta"));
    QVERIFY(data.hasHtml());
    QCOMPARE(data.data("application/rtf"), data.data("text/rtf"));
    const QByteArray rtf = data.data("text/rtf");
    QVERIFY2(rtf.startsWith("{\\rtf1"), rtf.constData());
    // Read back by our own reader: the same characters with the same formatting.
    QTextEdit back;
    QCOMPARE(StreamHelpers::streamIn(back, TStreamFormat::RichText, rtf), int(esOk));
    QCOMPARE(textWithBold(*back.document()), QString::fromUtf8("жирный* ta"));
    QTextCursor at(back.document());
    at.setPosition(9);
    QVERIFY(at.charFormat().fontItalic());
  }

  // Text in the file's default font is copied in that font, not in the editor's own: another program pasting the
  // copy shows it as the editor does.
  void aCopyNamesTheFilesDefaultFont() {
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText,
                                     "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman DejaVu Serif;}}"
                                     "\\pard plain {\\f0 arial}\\par}"),
             int(esOk));
    edit.selectAll();
    const QByteArray rtf = copied(edit).data("text/rtf");
    QVERIFY2(rtf.contains("\\deff0") && fontNumber(rtf, "DejaVu Serif") == 0, rtf.constData());
    QVERIFY2(fontNumber(rtf, "Arial") > 0, rtf.constData());
  }

  // Text in its document's default font (no font of its own) copied into a document whose default font is
  // another: it stays in its font, on screen and after a save.
  void pastedTextInTheCopysDefaultFontKeepsIt_data() {
    QTest::addColumn<QByteArray>("source");  // empty: a new document's typed text
    QTest::addColumn<QByteArray>("target");  // empty: a new document
    const QByteArray serif = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman DejaVu Serif;}}\\pard pasted\\par}";
    const QByteArray arial = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman DejaVu Serif;}}\\pard own\\par}";
    QTest::newRow("a new document's text into a file of another default font") << QByteArray() << arial;
    QTest::newRow("a file's text into a file of another default font") << serif << arial;
    QTest::newRow("a file's text into a new document") << serif << QByteArray();
    QTest::newRow("a file's text into a file of the same default font") << serif << serif;
  }
  void pastedTextInTheCopysDefaultFontKeepsIt() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    RichEditWidget from;
    if (source.isEmpty()) QTest::keyClicks(&from, "pasted");
    else QCOMPARE(StreamHelpers::streamIn(from, TStreamFormat::RichText, source), int(esOk));
    const QString font = QFontInfo(from.document()->find("pasted").charFormat().font()).family();
    from.selectAll();
    from.copy();
    RichEditWidget into;
    if (!target.isEmpty()) QCOMPARE(StreamHelpers::streamIn(into, TStreamFormat::RichText, target), int(esOk));
    into.moveCursor(QTextCursor::End);
    into.paste();
    QCOMPARE(QFontInfo(into.document()->find("pasted").charFormat().font()).family(), font);
    const QByteArray saved = StreamHelpers::streamOut(*into.document());
    RichEditWidget reading;
    QCOMPARE(StreamHelpers::streamIn(reading, TStreamFormat::RichText, saved), int(esOk));
    QCOMPARE(QFontInfo(reading.document()->find("pasted").charFormat().font()).family(), font);
  }

  // A picture, shown or kept as it came, has no text: a plain-text copy has the letters around it and no
  // stand-in character that another program would show as a box.
  void aCopysPlainTextLeavesPicturesOut() {
    const QByteArray png = "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c"
                           "63f8cfc0000003010100c9fe92ef0000000049454e44ae426082";
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText,
                                     "{\\rtf1\\ansi a{\\pict\\pngblip " + png +
                                         "}b{\\pict\\wmetafile8\\picwgoal200\\pichgoal200 0102}c\\par d\\par}"),
             int(esOk));
    edit.selectAll();
    const QMimeData& data = copied(edit);
    QCOMPARE(data.text(), QString("abc\nd"));
    // The RTF still has both pictures.
    QCOMPARE(data.data("text/rtf").count("{\\pict"), 2);
  }

  // RTF first, from whichever program; then HTML; then plain text. RTF that our reader rejects counts as none.
  void pasteTakesTheRichestForm_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("forms");
    QTest::addColumn<QString>("pasted");
    const QByteArray rtf = "{\\rtf1\\ansi {\\b R}tf}";
    const QByteArray html = "<b>H</b>tml";
    QTest::newRow("rtf, html and text") << QStringList{"text/rtf", "text/html", "text/plain"}
                                        << QList<QByteArray>{rtf, html, "plain"} << "xR*tfy";
    QTest::newRow("application/rtf") << QStringList{"application/rtf", "text/plain"}
                                     << QList<QByteArray>{rtf, "plain"} << "xR*tfy";
    QTest::newRow("html and text") << QStringList{"text/html", "text/plain"} << QList<QByteArray>{html, "plain"}
                                   << "xH*tmly";
    QTest::newRow("text only") << QStringList{"text/plain"} << QList<QByteArray>{"plain"} << "xplainy";
    QTest::newRow("broken rtf, then html") << QStringList{"text/rtf", "text/html"}
                                           << QList<QByteArray>{"not rtf", html} << "xH*tmly";
    // Every RTF text ends its last paragraph; that end is the end of the pasted text, not a break.
    QTest::newRow("rtf of paragraphs") << QStringList{"text/rtf"}
                                       << QList<QByteArray>{"{\\rtf1 one\\par {\\b two}\\par}"} << "xone\ntwo*y";
  }
  void pasteTakesTheRichestForm() {
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, forms);
    QFETCH(QString, pasted);
    QMap<QString, QByteArray> offered;
    for (qsizetype i = 0; i < names.size(); ++i) offered[names[i]] = forms[i];
    offer(offered);
    RichEditWidget edit;
    edit.setPlainText("x-y");
    select(edit, 1, 2);
    edit.paste();
    QCOMPARE(textWithBold(*edit.document()), pasted);
  }

  // A large plain text goes in by another way (a copy of the document, in pieces); the result is the same as
  // the ordinary way's, line breaks across the pieces included.
  void aLargePlainTextPastesAsASmallOneDoes_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("small") << 100;
    QTest::newRow("large, in two pieces") << (1 << 20) + 500000;
  }
  void aLargePlainTextPastesAsASmallOneDoes() {
    QFETCH(int, length);
    QString text;
    while (text.size() < length) text += QString::number(text.size()) + " слово\n";
    text += "end";
    auto* data = new QMimeData;
    data->setText(text);
    QApplication::clipboard()->setMimeData(data);
    RichEditWidget edit;
    edit.setHtml("<b>B</b>x-y");
    const QTextDocument* before = edit.document();
    select(edit, 2, 3);
    edit.paste();

    QTextEdit expected;
    expected.setHtml("<b>B</b>x-y");
    QTextCursor cursor(expected.document());
    cursor.setPosition(2);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(text));
    QCOMPARE(edit.toPlainText(), expected.toPlainText());
    QCOMPARE(textWithBold(*edit.document()), textWithBold(*expected.document()));
    QCOMPARE(edit.document()->blockCount(), expected.document()->blockCount());
    QCOMPARE(edit.textCursor().position(), cursor.position());
    QCOMPARE(edit.document() != before, length > 1000000);  // the large one went through the copy
  }

  void aPasteIsOneStepToUndo() {
    offer({{"text/rtf", "{\\rtf1 one\\par two\\par three}"}});
    RichEditWidget edit;
    edit.setPlainText("kept");
    select(edit, 0, 4);
    edit.paste();
    QCOMPARE(edit.toPlainText(), QString("one\ntwo\nthree"));
    edit.undo();
    QCOMPARE(edit.toPlainText(), QString("kept"));
  }

  // Between two editors, as between two windows of this program: formatting and pictures arrive whole.
  void aCopyPastedElsewhereKeepsFormattingAndPictures() {
    RichEditWidget from;
    const QByteArray file = StreamHelpers::readFile(kData + "/libreoffice.rtf");
    QCOMPARE(StreamHelpers::streamIn(from, TStreamFormat::RichText, file), int(esOk));
    from.selectAll();
    const QMimeData& data = copied(from);
    QVERIFY(data.data("text/rtf").contains("\\pict"));
    RichEditWidget to;
    to.paste();
    QCOMPARE(StreamHelpers::describe(*to.document()), StreamHelpers::describe(*from.document()));
  }

  // The forms of a copy are made when another program asks for them, maybe long after: they show the selection
  // as it was when copied, pictures included, whatever the document became since.
  void aCopyStaysAsCopiedWhenTheDocumentChanges() {
    RichEditWidget from;
    QCOMPARE(StreamHelpers::streamIn(from, TStreamFormat::RichText, StreamHelpers::readFile(kData + "/libreoffice.rtf")),
             int(esOk));
    const QString copiedDocument = StreamHelpers::describe(*from.document());
    const QString copiedText = from.toPlainText().remove(QChar::ObjectReplacementCharacter);
    from.selectAll();
    copied(from);
    from.clear();  // as New or Open do: the text and the pictures' images go
    from.insertPlainText("later");
    const QMimeData& data = *QApplication::clipboard()->mimeData();
    QCOMPARE(data.text(), copiedText);
    QVERIFY(data.html().contains("<img"));
    RichEditWidget to;
    to.paste();
    QCOMPARE(StreamHelpers::describe(*to.document()), copiedDocument);
  }

  // A paragraph cut with its mark and pasted back where it was comes back as it was: its indents, tab stops and
  // alignment with it, its text where it was, not at the next default tab stop.
  void aParagraphCutAndPastedBackKeepsItsFormat_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("item numbered by hand, a tab after its number")
        << QByteArray("{\\pard \\sa0 \\li360 \\fi-360 1.\\tx360\\tab One\\par}"
                      "{\\pard \\sa0 \\li360 \\fi-360 2.\\tx360\\tab Two\\par}"
                      "{\\pard \\sa0 \\li360 \\fi-360 3.\\tx360\\tab Three\\sa180\\par}"
                      "{\\pard \\sa180 After\\par}");
    QTest::newRow("centred and indented")
        << QByteArray("\\pard One\\par\\pard Two\\par\\pard\\qc\\li720\\ri360\\sb120 Three\\par\\pard After\\par");
  }
  void aParagraphCutAndPastedBackKeepsItsFormat() {
    QFETCH(QByteArray, body);
    RichEditWidget edit;
    edit.resize(600, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}" + body + "}"),
             int(esOk));
    const QTextDocument& document = *edit.document();
    const QTextBlockFormat format = document.findBlockByNumber(2).blockFormat();
    const int blocks = document.blockCount();
    auto textX = [&] {
      QTextCursor at = document.find("Three");
      at.setPosition(at.selectionStart());
      return edit.cursorRect(at).x();
    };
    const int x = textX();
    select(edit, document.findBlockByNumber(2).position(), document.characterCount() - 1);
    edit.cut();
    QCOMPARE(document.findBlockByNumber(2).text(), QString());
    edit.paste();
    QCOMPARE(document.blockCount(), blocks);
    QCOMPARE(document.findBlockByNumber(2).text().endsWith("Three"), true);
    QCOMPARE(document.findBlockByNumber(2).blockFormat(), format);
    QCOMPARE(textX(), x);
  }

  // RTF kept as it came (notes, field instructions, comments) names fonts and colours by the numbers of the file
  // it came from. Pasted from another file, it names after a save the fonts and colours it named there, not
  // those the document gives those numbers.
  void pastedKeptRtfNamesItsOwnFontsAfterASave_data() {
    QTest::addColumn<QByteArray>("pasted");
    QTest::addColumn<QByteArray>("group");
    QTest::newRow("a footnote") << QByteArray("x{\\super\\chftn{\\footnote\\pard\\plain\\f1\\cf2 in courier}}")
                                << QByteArray("{\\footnote");
    QTest::newRow("a field's instruction")
        << QByteArray("{\\field{\\*\\fldinst {\\f1\\cf2 HYPERLINK \"http://example.org/\"}}{\\fldrslt link}}")
        << QByteArray("{\\*\\fldinst");
    QTest::newRow("a comment") << QByteArray("x{\\*\\atnid me}{\\*\\annotation\\pard\\plain\\f1 said} y")
                               << QByteArray("{\\*\\annotation");
  }
  void pastedKeptRtfNamesItsOwnFontsAfterASave() {
    QFETCH(QByteArray, pasted);
    QFETCH(QByteArray, group);
    const QByteArray document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}"
                                "{\\colortbl;\\red0\\green128\\blue0;}\\pard {\\f1\\cf1 body}\\par}";
    const QByteArray copied = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}{\\f2 Arial;}}"
                              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                              "\\pard {\\f2 arial} " + pasted + "\\par}";
    const QByteArray saved = savedAfterPaste(document, copied);
    const int courier = fontNumber(saved, "Courier New");
    QVERIFY2(courier >= 0, saved.constData());
    const QByteArray kept = groupAt(saved, group);
    QVERIFY2(kept.contains("\\f" + QByteArray::number(courier) + (pasted.contains("\\cf") ? "\\cf" : " ")),
             saved.constData());
    QVERIFY2(saved.contains("arial"), saved.constData());
    if (pasted.contains("\\cf")) {
      const QRegularExpressionMatch colour = QRegularExpression(R"(\\cf(\d+))").match(QString::fromLatin1(kept));
      QVERIFY2(colour.hasMatch(), kept.constData());
      const QRegularExpressionMatch table =
          QRegularExpression(R"(\{\\colortbl;([^}]*)\})").match(QString::fromLatin1(saved));
      QVERIFY2(table.hasMatch(), saved.constData());
      const QStringList colours = table.captured(1).simplified().remove(' ').split(';', Qt::SkipEmptyParts);
      QCOMPARE(colours.value(colour.captured(1).toInt() - 1), QString("\\red0\\green0\\blue255"));
    }
    // Read again and saved again, the file stays as it is.
    QTextEdit back;
    QCOMPARE(StreamHelpers::streamIn(back, TStreamFormat::RichText, saved), int(esOk));
    QCOMPARE(StreamHelpers::streamOut(*back.document()), saved);
  }

  // Fields and kept items are written once each, where they first come; a pasted one is one of its own beside
  // those the document has, whether it comes from another file or from the document itself.
  void pastedFieldsAndKeptItemsAreSavedBesideTheDocumentsOwn_data() {
    QTest::addColumn<QByteArray>("pasted");  // empty: a copy of the document's first paragraph
    QTest::addColumn<QByteArray>("word");
    const QByteArray link = "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/b\"}{\\fldrslt other}}";
    QTest::newRow("a link from another file") << "{\\rtf1\\ansi " + link + "\\par}" << QByteArray("HYPERLINK");
    QTest::newRow("a bookmark from another file")
        << QByteArray("{\\rtf1\\ansi x{\\*\\bkmkstart b}y{\\*\\bkmkend b}z\\par}") << QByteArray("bkmkstart");
    QTest::newRow("a link copied from the document") << QByteArray() << QByteArray("HYPERLINK");
  }
  void pastedFieldsAndKeptItemsAreSavedBesideTheDocumentsOwn() {
    QFETCH(QByteArray, pasted);
    QFETCH(QByteArray, word);
    const QByteArray document = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard "
                                "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/a\"}{\\fldrslt own}}"
                                " a{\\*\\bkmkstart a}b{\\*\\bkmkend a}c\\par\\pard end\\par}";
    RichEditWidget edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, document), int(esOk));
    if (pasted.isEmpty()) {
      select(edit, 0, edit.document()->firstBlock().length() - 1);
      copied(edit);
    } else {
      offer({{"text/rtf", pasted}});
    }
    edit.moveCursor(QTextCursor::End);
    edit.paste();
    const QByteArray saved = StreamHelpers::streamOut(*edit.document());
    QCOMPARE(saved.count(word), 2);
  }

  void pastedPicturesKeepTheirOwnImages() {
    RichEditWidget from;
    QCOMPARE(StreamHelpers::streamIn(from, TStreamFormat::RichText, StreamHelpers::readFile(kData + "/libreoffice.rtf")),
             int(esOk));
    from.selectAll();
    copied(from);
    RichEditWidget to;
    to.paste();
    to.paste();
    // Each pasted picture names an image of the editor's own document, and no two share one.
    QStringList names;
    for (QTextBlock block = to.document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (!it.fragment().charFormat().isImageFormat()) continue;
        const QString name = it.fragment().charFormat().toImageFormat().name();
        QVERIFY(to.document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
        names << name;
      }
    }
    QCOMPARE(names.size(), 2);
    QVERIFY(names[0] != names[1]);
  }
};

QTEST_MAIN(RichClipboardTest)
#include "tst_richclipboard.moc"
