#include <QClipboard>
#include <QMimeData>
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
