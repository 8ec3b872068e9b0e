#include <cctype>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

#include "DocumentBuilders.h"
#include "StreamHelpers.h"
#include "richedit/RichEditStream.h"
#include "rtf/Reader.h"

namespace {

// The first of the control words `words` (each with its number) that `rtf` does not hold as it is, or nothing.
QByteArray firstWordNotIn(const QByteArray& words, const QByteArray& rtf) {
  for (const QByteArray& word : words.split('\\')) {
    if (word.isEmpty()) continue;
    const qsizetype at = rtf.indexOf("\\" + word);
    const qsizetype after = at + 1 + word.size();
    if (at < 0 || (after < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf.at(after))))) return word;
  }
  return {};
}

// The saved file's font table and its header's first font word.
struct HeaderFont final : rtf::Sink {
  void text(std::string_view, const rtf::CharFormat&) override {}
  void lineBreak(const rtf::CharFormat&) override {}
  void paragraphEnd(const rtf::ParagraphFormat&, const rtf::CharFormat&) override {}
  void cellEnd(const rtf::ParagraphFormat&) override {}
  void rowEnd(int) override {}
  void picture(rtf::PictureFormat, std::string_view, int, int) override {}
  void fontTable(const std::map<int, rtf::Font>& table) override { fonts = table; }
  void kept(rtf::KeptPlace, std::string_view rtf) override {
    if (!rtf.starts_with("{\\header")) return;
    const QRegularExpressionMatch word =
        QRegularExpression(R"(\\f(\d+))").match(QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size())));
    if (word.hasMatch()) font = word.captured(1).toInt();
  }
  std::map<int, rtf::Font> fonts;
  int font = -1;
};

const QString kData = QStringLiteral(QUILL_TEST_DATA);

// The format of the character at `offset` inside the first occurrence of `needle`.
QTextCharFormat formatAt(const QTextDocument& document, const QString& needle, int offset) {
  const QTextCursor found = document.find(needle);
  if (found.isNull()) return {};
  QTextCursor at(found);
  at.setPosition(found.selectionStart() + offset + 1);
  return at.charFormat();
}

QString alignmentName(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return "center";
  if (a & Qt::AlignJustify) return "justify";
  if (a & Qt::AlignRight) return "right";
  return "left";
}

const QTextImageFormat* firstImage(const QTextDocument& document, QTextImageFormat& out) {
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        out = it.fragment().charFormat().toImageFormat();
        return &out;
      }
  return nullptr;
}

QSize imageSize(const QTextDocument& document, const QTextImageFormat& image) {
  return document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size();
}

// One check of a fixture: "kind|needle|value"; a '^' in the needle marks the character whose format counts.
void check(const QTextDocument& document, const QString& expectation) {
  const QStringList parts = expectation.split('|');
  const QString kind = parts.value(0);
  QString needle = parts.value(1);
  const QString value = parts.value(2);
  const int offset = std::max<int>(0, static_cast<int>(needle.indexOf('^')));
  needle.remove('^');
  const QString text = document.toPlainText();
  if (kind == "text") {
    QVERIFY2(text.contains(needle), qPrintable(expectation + " in:\n" + text));
    return;
  }
  if (kind == "absent") {
    QVERIFY2(!text.contains(needle), qPrintable(expectation));
    return;
  }
  if (kind == "image") {
    QTextImageFormat image;
    QVERIFY2(firstImage(document, image), "no image");
    const QImage pixels = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    QCOMPARE(QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height()), needle);
    return;
  }
  const QTextCursor found = document.find(needle);
  QVERIFY2(!found.isNull(), qPrintable(expectation + ": text not found"));
  const QTextCharFormat f = formatAt(document, needle, offset);
  const QTextBlock block = found.block();
  if (kind == "bold") QVERIFY2(f.fontWeight() >= QFont::Bold, qPrintable(expectation));
  else if (kind == "plain") QVERIFY2(f.fontWeight() < QFont::DemiBold && !f.fontItalic(), qPrintable(expectation));
  else if (kind == "italic") QVERIFY2(f.fontItalic(), qPrintable(expectation));
  else if (kind == "underline") QVERIFY2(f.fontUnderline(), qPrintable(expectation));
  else if (kind == "strike") QVERIFY2(f.fontStrikeOut(), qPrintable(expectation));
  else if (kind == "color") QCOMPARE(f.foreground().color().name(), value);
  else if (kind == "size") QCOMPARE(f.fontPointSize(), value.toDouble());
  else if (kind == "super") QCOMPARE(f.verticalAlignment(), QTextCharFormat::AlignSuperScript);
  else if (kind == "sub") QCOMPARE(f.verticalAlignment(), QTextCharFormat::AlignSubScript);
  else if (kind == "align") QCOMPARE(alignmentName(block.blockFormat().alignment()), value);
  else if (kind == "indent")
    QCOMPARE(QStringLiteral("%1,%2").arg(block.blockFormat().leftMargin()).arg(block.blockFormat().textIndent()),
             value);
  else if (kind == "cell") {
    const auto* table = qobject_cast<QTextTable*>(found.currentFrame());
    QVERIFY2(table, qPrintable(expectation + ": not in a table"));
    const QTextTableCell cell = table->cellAt(found);
    QCOMPARE(QStringLiteral("%1,%2 of %3x%4").arg(cell.row()).arg(cell.column()).arg(table->rows()).arg(
                 table->columns()),
             value);
  } else QFAIL(qPrintable("unknown check " + expectation));
}

// A frame's content as text: blocks as their text, each followed by "/", a table as "[cell|cell#row...]",
// where a cell is its own content.
QString layout(const QTextFrame& frame);

QString cellLayout(const QTextTableCell& cell) {
  QString out;
  for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
    if (it.currentFrame()) out += layout(*it.currentFrame());
    else out += it.currentBlock().text() + "/";
  }
  return out;
}

QString layout(const QTextFrame& frame) {
  if (const auto* table = qobject_cast<const QTextTable*>(&frame)) {
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->columns(); ++c) cells << cellLayout(table->cellAt(r, c));
      rows << cells.join('|');
    }
    return "[" + rows.join('#') + "]";
  }
  QString out;
  for (QTextFrame::iterator it = frame.begin(); !it.atEnd(); ++it) {
    if (it.currentFrame()) out += layout(*it.currentFrame());
    else out += it.currentBlock().text() + "/";
  }
  return out;
}

// A document to stream over, so that a test can see that a failure leaves it alone.
const QByteArray kPrevious = "{\\rtf1 {\\b previous} content\\par}";

}  // namespace

class RichEditStreamTest : public QObject {
  Q_OBJECT

 private slots:
  void readsFixtures_data();
  void readsFixtures();
  void roundTrip_data();
  void roundTrip();
  void blockSizesGiveOneResult_data();
  void blockSizesGiveOneResult();
  void fixturesSurviveRoundTrip_data();
  void fixturesSurviveRoundTrip();
  void rejectsInputThatIsNotRtf_data();
  void rejectsInputThatIsNotRtf();
  void callbackFailureKeepsContent_data();
  void callbackFailureKeepsContent();
  void streamOutReportsRefusal_data();
  void streamOutReportsRefusal();
  void emptyDocumentIsValidRtf();
  void keepsJpegBytes();
  void skipsPicturesQtCannotLoad();
  void structuralCharactersStayText();
  void newDocumentKeepsEditorSettings();
  void eachParagraphKeepsItsFormats_data();
  void eachParagraphKeepsItsFormats();
  void eachRunKeepsItsTextAndFormat_data();
  void eachRunKeepsItsTextAndFormat();
  void tableRowsKeepTheirDefinitions();
  void nestedTablesAreTablesInTheirCells_data();
  void mergedCellsShowMerged_data();
  void rowDefinedOtherwiseAtItsEndKeepsItsCells();
  void rowsAboveARowOfUnorderedEdgesKeepTheirCells();
  void cellPaddingShowsWhereTheFileSetsIt_data();
  void cellPaddingShowsWhereTheFileSetsIt();
  void rowWordsAreKept_data();
  void rowWordsAreKept();
  void cellShadingShowsItsResultingColour_data();
  void cellShadingShowsItsResultingColour();
  void paragraphAndRunShadingShowItsColour_data();
  void paragraphAndRunShadingShowItsColour();
  void mergedCellsShowMerged();
  void nestedTablesAreTablesInTheirCells();
  void typedTextNamesTheWindowFontAndFileTextItsOwn_data();
  void typedTextNamesTheWindowFontAndFileTextItsOwn();
  void fileWithoutFontsReadsBackAsSaved_data();
  void keptGroupsNameTheirColoursAfterASave();
  void fileWithoutFontsReadsBackAsSaved();
  void headerNamesItsFontAfterASave();
  void whatStandsBesideATableIsSavedWhereItCame_data();
  void whatStandsBesideATableIsSavedWhereItCame();
  void emptyParagraphsBesideATableTakeALine_data();
  void emptyParagraphsBesideATableTakeALine();
  void listItemKeepsTheIndentsItStates_data();
  void listItemKeepsTheIndentsItStates();
  void listItemShowsAtItsOwnIndent_data();
  void listItemShowsAtItsOwnIndent();
  void outlinedLettersShowHollow_data();
  void outlinedLettersShowHollow();
  void editsBesideATableAreSavedAsTheyShow();
};

void RichEditStreamTest::readsFixtures_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("checks");
  const QStringList common = {
      "text|Обычный текст.",
      "bold|Жирный",
      "plain|Обычный",
      "italic|курсив",
      "underline|подчёркнутый",
      "strike|зачёркнутый",
      "super|E=mc^2",
      "sub|H^2O",
      "cell|Ячейка 1|0,0 of 2x2",
      "cell|Ячейка 2|0,1 of 2x2",
      "cell|Ячейка 4|1,1 of 2x2",
      "text|Первый пункт",
      "text|Второй пункт",
      "text|Ссылка: пример.",
      "absent|example.org",
      "absent|HYPERLINK",
      "image|16x12",
      "text|Конец.",
  };
  const QStringList styled = {
      "color|красный|#ff0000", "size|крупный|20",   "align|По центру.|center",
      "align|Справа.|right",   "align|Обычный|left", "indent|Отступ слева|96,48",
      "absent|Иван Петров",    "absent|Пробный документ",
  };
  QTest::newRow("LibreOffice") << "libreoffice.rtf" << common + styled;
  QTest::newRow("AbiWord") << "abiword.rtf" << common + styled;
  // pandoc keeps no colours, sizes or alignment of HTML, and writes the title and author as paragraphs.
  QTest::newRow("pandoc") << "pandoc.rtf" << common + QStringList{"text|Пробный документ", "align|Обычный|left"};
}

void RichEditStreamTest::readsFixtures() {
  QFETCH(QString, file);
  QFETCH(QStringList, checks);
  const QByteArray bytes = StreamHelpers::readFile(kData + '/' + file);
  QVERIFY(!bytes.isEmpty());
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, bytes), int(esOk));
  for (const QString& expectation : checks) {
    check(*edit.document(), expectation);
    if (QTest::currentTestFailed()) return;
  }
}

void RichEditStreamTest::roundTrip_data() {
  QTest::addColumn<QString>("name");
  for (const QString& name : DocumentBuilders::names()) QTest::newRow(qPrintable(name)) << name;
}

void RichEditStreamTest::roundTrip() {
  QFETCH(QString, name);
  QTextDocument original;
  DocumentBuilders::build(name, original);
  const QByteArray first = StreamHelpers::streamOut(original);
  QVERIFY(first.startsWith("{\\rtf1"));
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, first), int(esOk));
  QCOMPARE(StreamHelpers::describe(*edit.document()), StreamHelpers::describe(original));
  QCOMPARE(StreamHelpers::streamOut(*edit.document()), first);
}

void RichEditStreamTest::blockSizesGiveOneResult_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("LibreOffice") << "libreoffice.rtf";
  QTest::newRow("AbiWord") << "abiword.rtf";
  QTest::newRow("pandoc") << "pandoc.rtf";
}

void RichEditStreamTest::blockSizesGiveOneResult() {
  QFETCH(QString, file);
  const QByteArray bytes = StreamHelpers::readFile(kData + '/' + file);
  QTextEdit whole;
  QCOMPARE(StreamHelpers::streamIn(whole, TStreamFormat::RichText, bytes, bytes.size()), int(esOk));
  const QString expected = StreamHelpers::describe(*whole.document());
  const QByteArray written = StreamHelpers::streamOut(*whole.document(), 1 << 20);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, bytes, block), int(esOk));
    QCOMPARE(StreamHelpers::describe(*edit.document()), expected);
    QCOMPARE(StreamHelpers::streamOut(*edit.document(), block), written);
  }
}

void RichEditStreamTest::fixturesSurviveRoundTrip_data() { blockSizesGiveOneResult_data(); }

// What another program wrote, once read, is written and read again without change.
void RichEditStreamTest::fixturesSurviveRoundTrip() {
  QFETCH(QString, file);
  QTextEdit first;
  QCOMPARE(StreamHelpers::streamIn(first, TStreamFormat::RichText, StreamHelpers::readFile(kData + '/' + file)),
           int(esOk));
  const QByteArray written = StreamHelpers::streamOut(*first.document());
  QTextEdit second;
  QCOMPARE(StreamHelpers::streamIn(second, TStreamFormat::RichText, written), int(esOk));
  QCOMPARE(StreamHelpers::describe(*second.document()), StreamHelpers::describe(*first.document()));
  QCOMPARE(StreamHelpers::streamOut(*second.document()), written);
}

void RichEditStreamTest::rejectsInputThatIsNotRtf_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::newRow("plain text") << QByteArray("Hello, world");
  QTest::newRow("leading space") << QByteArray(" {\\rtf1 text}");
  QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 text}");
  QTest::newRow("other group") << QByteArray("{\\rtx1 text}");
  QTest::newRow("too short") << QByteArray("{\\rt");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("text whose groups never close") << QByteArray("{\\rtf1 starts a note; { opens and\r\nnothing closes");
  QTest::newRow("\\bin past the end") << QByteArray("{\\rtf1 {\\b x} \\bin500 and the rest of a note\r\n");
}

void RichEditStreamTest::rejectsInputThatIsNotRtf() {
  QFETCH(QByteArray, input);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kPrevious), int(esOk));
  const QTextDocument* before = edit.document();
  const QString content = StreamHelpers::describe(*before);
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, input, 3), int(esNotRtf));
  QCOMPARE(edit.document(), before);
  QCOMPARE(StreamHelpers::describe(*edit.document()), content);
  QCOMPARE(edit.toPlainText(), QString("previous content"));
}

void RichEditStreamTest::callbackFailureKeepsContent_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<int>("failAtCall");
  QTest::addColumn<bool>("overstate");
  for (const auto& [formatName, format] : {std::pair{"rtf", TStreamFormat::RichText},
                                           std::pair{"plain", TStreamFormat::PlainText}}) {
    QTest::addRow("%s, refused at once", formatName) << int(format) << 0 << false;
    QTest::addRow("%s, refused later", formatName) << int(format) << 2 << false;
    QTest::addRow("%s, more than asked for", formatName) << int(format) << 1 << true;
  }
}

void RichEditStreamTest::callbackFailureKeepsContent() {
  QFETCH(int, format);
  QFETCH(int, failAtCall);
  QFETCH(bool, overstate);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, kPrevious), int(esOk));
  const QString content = StreamHelpers::describe(*edit.document());
  int calls = 0;
  TEditStream stream;
  stream.Callback = [&](char* buffer, std::size_t size, std::size_t& transferred) {
    if (calls++ == failAtCall) {
      transferred = overstate ? size + 1 : 0;
      return overstate;
    }
    const QByteArray part = "{\\rtf1 new ";
    transferred = std::min<std::size_t>(size, static_cast<std::size_t>(part.size()));
    std::memcpy(buffer, part.constData(), transferred);
    return true;
  };
  RichEditStream::StreamIn(edit, static_cast<TStreamFormat>(format), stream);
  QCOMPARE(stream.Error, int(esCallbackFailed));
  QCOMPARE(StreamHelpers::describe(*edit.document()), content);
}

void RichEditStreamTest::streamOutReportsRefusal_data() {
  QTest::addColumn<int>("failAtCall");
  QTest::addColumn<int>("taken");  // what the failing call reports: -1 refuses, otherwise returns true
  QTest::addColumn<int>("error");
  QTest::newRow("refused at once") << 0 << -1 << int(esCallbackFailed);
  QTest::newRow("refused later") << 3 << -1 << int(esCallbackFailed);
  QTest::newRow("takes nothing") << 2 << 0 << int(esStalled);
  QTest::newRow("claims more than offered") << 1 << 1 << int(esCallbackFailed);
}

void RichEditStreamTest::streamOutReportsRefusal() {
  QFETCH(int, failAtCall);
  QFETCH(int, taken);
  QFETCH(int, error);
  QTextDocument document;
  DocumentBuilders::build("character formats", document);
  int calls = 0;
  TEditStream stream;
  stream.Callback = [&](char*, std::size_t size, std::size_t& transferred) {
    const bool failing = calls++ == failAtCall;
    transferred = std::min<std::size_t>(size, 16);
    if (!failing) return true;
    if (taken < 0) return false;
    transferred = taken == 0 ? 0 : size + 1;
    return true;
  };
  RichEditStream::StreamOut(document, stream);
  QCOMPARE(stream.Error, error);
  QCOMPARE(calls, failAtCall + 1);
}

void RichEditStreamTest::emptyDocumentIsValidRtf() {
  QTextDocument empty;
  int error = -1;
  const QByteArray rtf = StreamHelpers::streamOut(empty, 4096, &error);
  QCOMPARE(error, int(esOk));
  QVERIFY(rtf.startsWith("{\\rtf1"));
  QVERIFY(rtf.endsWith("}"));
  QVERIFY(!rtf.contains("\\par"));
  QTextEdit edit;
  edit.setPlainText("something");
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  QVERIFY(edit.document()->isEmpty());
}

// A JPEG is written back as the same JPEG, not re-encoded.
void RichEditStreamTest::keepsJpegBytes() {
  const QByteArray jpeg = StreamHelpers::readFile(kData + "/tiny.jpg");
  QVERIFY(!jpeg.isEmpty());
  const QByteArray rtf = "{\\rtf1 x{\\pict\\jpegblip\\picwgoal150\\pichgoal90 " + jpeg.toHex() + "}\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  QTextImageFormat image;
  QVERIFY(firstImage(*edit.document(), image));
  QCOMPARE(image.width(), 10.0);
  QCOMPARE(image.height(), 6.0);
  QCOMPARE(imageSize(*edit.document(), image), QSize(8, 6));
  QByteArray written = StreamHelpers::streamOut(*edit.document());
  QVERIFY(written.contains("{\\pict\\jpegblip"));
  QVERIFY(written.contains("\\picwgoal150\\pichgoal90"));
  written.replace("\r\n", "");
  QVERIFY(written.contains(jpeg.toHex()));
}

void RichEditStreamTest::skipsPicturesQtCannotLoad() {
  // A PNG signature with nothing after it, then a well-formed 1x1 PNG.
  const QByteArray rtf =
      "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a}b{\\pict\\jpegblip ffd8ffe0}c"
      "{\\pict\\pngblip 89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c"
      "63f8cfc0000003010100c9fe92ef0000000049454e44ae426082}\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  const QString object(QChar::ObjectReplacementCharacter);
  QCOMPARE(edit.toPlainText(), "a" + object + "b" + object + "c" + object);
  // Those it cannot load show as placeholders and are written back as they came.
  const QByteArray saved = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(saved.contains("{\\pict\\pngblip 89504e470d0a1a0a}b\r\n{\\pict\\jpegblip ffd8ffe0}c"), saved.constData());
}

// U+2029, U+FFFC, U+FDD0 and U+FDD1 mean paragraph, object and frame boundaries inside a Qt document.
void RichEditStreamTest::structuralCharactersStayText() {
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, "{\\rtf1 a\\u8233?b\\u-4?c\\u-560?d\\u-559?e\\par}"),
           int(esOk));
  QCOMPARE(edit.document()->blockCount(), 1);
  QCOMPARE(edit.document()->rootFrame()->childFrames().size(), 0);
  QCOMPARE(edit.document()->toRawText(), QString("a") + QChar::LineSeparator + "b\uFFFDc\uFFFDd\uFFFDe");
}

void RichEditStreamTest::newDocumentKeepsEditorSettings() {
  QTextEdit edit;
  QFont font("DejaVu Sans", 17);
  edit.document()->setDefaultFont(font);
  edit.document()->setUndoRedoEnabled(true);
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, "text"), int(esOk));
  QCOMPARE(edit.document()->defaultFont(), font);
  QVERIFY(edit.document()->isUndoRedoEnabled());
  QVERIFY(!edit.document()->isUndoAvailable());
  QVERIFY(!edit.document()->isModified());
  QPointer<QTextDocument> previous = edit.document();
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, "again"), int(esOk));
  QVERIFY(previous.isNull());  // a replaced document of ours is deleted, not left to the editor's end
  QCOMPARE(edit.toPlainText(), QString("again"));
}

// Paragraphs of one format throughout are placed together; each must still come out as its own block with its
// own paragraph format, mark and text, around paragraphs of several runs, empty ones and tables.
void RichEditStreamTest::eachParagraphKeepsItsFormats_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QStringList>("blocks");  // text | alignment | bold text | bold mark, in document order
  QTest::newRow("stretches and breaks")
      << QByteArray("{\\rtf1 \\pard\\qc one\\par two\\par\\par {\\b three}\\par \\pard four\\par \\pard\\qc\\b five\\par "
                    "six\\b0\\par seven\\par}")
      << QStringList{"one|center|0|0", "two|center|0|0", "|center|-|0", "three|center|1|0", "four|left|0|0",
                     "five|center|1|1", "six|center|1|0", "seven|center|0|0"};
  QTest::newRow("around a table")
      << QByteArray("{\\rtf1 a\\par b\\par\\trowd\\cellx1000\\intbl c\\cell\\row\\pard\\qr d\\par e\\par\\pard f}")
      << QStringList{"a|left|0|0", "b|left|0|0", "c|left|0|0", "d|right|0|0", "e|right|0|0", "f|left|0|0"};
  QTest::newRow("one paragraph without an end") << QByteArray("{\\rtf1 \\qj only}") << QStringList{"only|justify|0|0"};
}

void RichEditStreamTest::eachParagraphKeepsItsFormats() {
  QFETCH(QByteArray, rtf);
  QFETCH(QStringList, blocks);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf, 3), int(esOk));
  QStringList got;
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
    const QString bold = b.begin().atEnd() ? "-" : QString::number(b.begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    got << QStringList{b.text(), alignmentName(b.blockFormat().alignment()), bold,
                       QString::number(b.charFormat().fontWeight() >= QFont::Bold)}.join('|');
  }
  QCOMPARE(got, blocks);
}

// Runs are decoded one after another on to their paragraph's text, which is used again for the next paragraph:
// each fragment must keep exactly its own characters and format, whatever came before it.
void RichEditStreamTest::eachRunKeepsItsTextAndFormat_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QStringList>("fragments");  // text|bold|italic, paragraphs apart by "/"
  QTest::newRow("formats change within paragraphs")
      << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e0{\\b \\'e1\\u1078?}c{\\i d\\u8233?e\\u-4?}\\par {\\b x}{\\b y}z\\par}")
      << QStringList{"\u0430|0|0", "\u0431\u0436|1|0", "c|0|0", "d\u2028e\uFFFD|0|1", "/", "xy|1|0", "z|0|0", "/"};
  QTest::newRow("short paragraphs after long ones")
      << QByteArray("{\\rtf1 aaaaaaaaaaaaaaaaaaaa{\\b b}\\par c\\par\\par dddddddddddddddddddddddddddddd{\\i e}\\par{\\i f}g\\par}")
      << QStringList{"aaaaaaaaaaaaaaaaaaaa|0|0", "b|1|0", "/", "c|0|0", "/", "/", "dddddddddddddddddddddddddddddd|0|0",
                     "e|0|1", "/", "f|0|1", "g|0|0", "/"};
  QTest::newRow("characters beyond the basic plane")
      << QByteArray("{\\rtf1 {\\b \\u-10179?\\u-8704?}\\u-10179?\\u-8703?{\\i x}\\par}")
      << QStringList{"\U0001F600|1|0", "\U0001F601|0|0", "x|0|1", "/"};
  // A zero-width no-break space is text wherever a run begins, not a byte order mark.
  QTest::newRow("U+FEFF beginning runs")
      << QByteArray("{\\rtf1 \\u-257?a{\\b \\u-257?b}\\par}") << QStringList{QStringLiteral("\uFEFFa|0|0"), QStringLiteral("\uFEFFb|1|0"), "/"};
}

void RichEditStreamTest::eachRunKeepsItsTextAndFormat() {
  QFETCH(QByteArray, rtf);
  QFETCH(QStringList, fragments);
  for (const std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf, block), int(esOk));
    QStringList got;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        got << QStringList{it.fragment().text(), QString::number(format.fontWeight() >= QFont::Bold),
                           QString::number(format.fontItalic())}.join('|');
      }
      got << "/";
    }
    QCOMPARE(got, fragments);
  }
}

void RichEditStreamTest::typedTextNamesTheWindowFontAndFileTextItsOwn_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("fontTable");
  QTest::addColumn<QByteArray>("typed");
  // Typed text takes no format of its own: it is in the editor's font, 11 pixels being 8 points.
  const QByteArray window = "{\\fonttbl\r\n{\\f0\\fswiss\\fcharset204 MS Sans Serif;}}";
  QTest::newRow("new document") << int(TStreamFormat::PlainText) << QByteArray() << window
                                << QByteArray("\r\n\\pard \\fs16 typed\\par");
  QTest::newRow("plain text") << int(TStreamFormat::PlainText) << QByteArray("plain") << window
                              << QByteArray("\\pard \\fs16 plain\\par\r\n\\pard typed\\par");
  // A file's default font stays the default; typed text is in the editor's font all the same.
  QTest::newRow("rich text with a default font")
      << int(TStreamFormat::RichText)
      << QByteArray("{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3\\froman\\fcharset0\\fprq2 Georgia;}}\\fs20 old\\par}")
      << QByteArray("{\\fonttbl\r\n{\\f0\\froman\\fcharset0\\fprq2 Georgia;}\r\n"
                    "{\\f1\\fswiss\\fcharset204 MS Sans Serif;}}")
      << QByteArray("\\fs20 old\\par\r\n\\pard \\f1\\fs16 typed\\par");
  // A file that names no default font shows in the editor's font and is saved with a default font of no name and
  // no \\deff, so that other readers show its text in their own default font as they showed the file; the font
  // keeps the page of the file's bytes: its header's "\\'e9" stays "é" for every reader. Typed text names the
  // editor's font.
  const QByteArray western = "{\\rtf1\\ansi\\ansicpg1252{\\header\\pard Caf\\'e9\\par}\\pard old\\par}";
  const QByteArray unnamed = "{\\rtf1\\ansi\\ansicpg1251\\uc1\r\n{\\fonttbl\r\n{\\f0\\fnil";
  const QByteArray windowSecond = " ;}\r\n{\\f1\\fswiss\\fcharset204 MS Sans Serif;}}";
  QTest::newRow("rich text without fonts, Western")
      << int(TStreamFormat::RichText) << western << unnamed + "\\cpg1252" + windowSecond
      << QByteArray("{\\header\\pard Caf\\'e9\\par}\r\n\\pard old\\par\r\n\\pard \\f1\\fs16 typed\\par");
  QTest::newRow("rich text without fonts, Cyrillic")
      << int(TStreamFormat::RichText) << QByteArray(western).replace("1252", "1251") << unnamed + windowSecond
      << QByteArray("\\pard old\\par\r\n\\pard \\f1\\fs16 typed\\par");
  QTest::newRow("rich text whose default font is no entry")
      << int(TStreamFormat::RichText)
      << QByteArray("{\\rtf1\\ansi\\ansicpg1253\\deff2{\\fonttbl{\\f1\\froman Georgia;}}\\pard old\\par}")
      << unnamed + "\\cpg1253" + windowSecond << QByteArray("\\pard old\\par\r\n\\pard \\f1\\fs16 typed\\par");
}

void RichEditStreamTest::typedTextNamesTheWindowFontAndFileTextItsOwn() {
  QFETCH(int, format);
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, fontTable);
  QFETCH(QByteArray, typed);
  QTextEdit edit;
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  edit.setFont(font);
  edit.document()->setDefaultFont(font);
  QCOMPARE(StreamHelpers::streamIn(edit, static_cast<TStreamFormat>(format), input), int(esOk));
  QTextCursor cursor(edit.document());
  cursor.movePosition(QTextCursor::End);
  if (!edit.document()->isEmpty()) cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.insertText("typed", QTextCharFormat());
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(out.contains(fontTable), out.constData());
  QVERIFY2(out.contains(typed), out.constData());
  if (format == int(TStreamFormat::PlainText)) return;
  QTextEdit again;
  again.setFont(font);
  again.document()->setDefaultFont(font);
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// Open, Save, Open, Save of a file that names no font gives the same file twice, also where the first reading
// leaves nothing of it (an empty row, a section break alone): the second reading then has no text to hear the
// file's code page from.
void RichEditStreamTest::fileWithoutFontsReadsBackAsSaved_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::newRow("text") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 {\\b bold}\\par}");
  QTest::newRow("a row of no cells") << QByteArray("{\\rtf1\\ansi \\cellx1000\\row\\par}");
  QTest::newRow("a row of no cells, then a section break")
      << QByteArray("{\\rtf1\\ansi \\cellx1000\\row\\sect\\par}");
}

void RichEditStreamTest::fileWithoutFontsReadsBackAsSaved() {
  QFETCH(QByteArray, input);
  QTextEdit first;
  QCOMPARE(StreamHelpers::streamIn(first, TStreamFormat::RichText, input), int(esOk));
  const QByteArray saved = StreamHelpers::streamOut(*first.document());
  QTextEdit second;
  QCOMPARE(StreamHelpers::streamIn(second, TStreamFormat::RichText, saved), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*second.document()), saved);
}

// A header, a footer, a note and a comment name colours by the numbers of the file they came from; the saved file has a
// colour table of its own (the body's colours first), and each of their colour words names there the colour it
// named. An entry the file's table lacks is black for the text's own colour, as readers show it.
void RichEditStreamTest::keptGroupsNameTheirColoursAfterASave() {
  const QByteArray input =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
      "\\red0\\green0\\blue255;}{\\header\\pard\\plain\\cf1 Red header\\par}{\\footer\\pard\\plain\\cf9 Footer\\par}\n"
      "\\pard\\plain Body {\\cf3 blue}.{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} "
      "{\\cf3\\highlight2 blue on green}\\par} Noted{\\*\\atnid me}{\\*\\atnauthor Me}\\chatn"
      "{\\*\\annotation\\pard\\plain\\cf1 said}.\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, input), int(esOk));
  const QString saved = QString::fromLatin1(StreamHelpers::streamOut(*edit.document()));
  const QRegularExpression table(R"(\{\\colortbl;([^}]*)\})");
  const QRegularExpressionMatch tableMatch = table.match(saved);
  QVERIFY2(tableMatch.hasMatch(), qPrintable(saved));
  QStringList colours;
  for (const QString& entry : tableMatch.captured(1).split(';', Qt::SkipEmptyParts)) colours << entry.trimmed();
  auto colourOf = [&](const QString& after, const QString& word) {
    const QRegularExpression pattern(QRegularExpression::escape(after) + R"([\s\S]*?\\)" + word + R"((\d+))");
    const QRegularExpressionMatch m = pattern.match(saved);
    if (!m.hasMatch()) return QString("no \\%1 after %2").arg(word, after);
    const int number = m.captured(1).toInt();
    return number >= 1 && number <= colours.size() ? colours[number - 1] : QString("no entry %1").arg(number);
  };
  QCOMPARE(colourOf("{\\header", "cf"), QString("\\red255\\green0\\blue0"));
  QCOMPARE(colourOf("{\\footer", "cf"), QString("\\red0\\green0\\blue0"));
  QCOMPARE(colourOf("{\\footnote", "cf"), QString("\\red0\\green0\\blue255"));
  QCOMPARE(colourOf("{\\footnote", "highlight"), QString("\\red0\\green128\\blue0"));
  // A comment is three groups in a row, all kept.
  QVERIFY2(saved.contains("{\\*\\atnauthor Me}"), qPrintable(saved));
  QCOMPARE(colourOf("{\\*\\annotation", "cf"), QString("\\red255\\green0\\blue0"));
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, saved.toLatin1()), int(esOk));
  QCOMPARE(QString::fromLatin1(StreamHelpers::streamOut(*again.document())), saved);
}

// Rows of their own widths show at their own cell edges (the table's columns are all rows' edges), with cell
// shading, and are written back as they came.
void RichEditStreamTest::tableRowsKeepTheirDefinitions() {
  const QByteArray definition1 =
      "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clcbpat1\\cellx1500\\clmgf\\cellx4500\\clmrg\\cellx6000";
  const QByteArray definition2 =
      "\\trowd\\trgaph108\\trbrdrb\\brdrdb\\brdrw30\\trpaddl60\\trpaddfl3\\clvmgf\\clvertalb\\clftsWidth3"
      "\\clwWidth3000\\cellx3000";
  const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;}" + definition1 +
                         "\\pard\\intbl a\\cell b\\cell\\cell\\row" + definition2 + "\\pard\\intbl c\\cell\\row\\pard z\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  const QTextTable* table = nullptr;
  for (QTextFrame* frame : edit.document()->rootFrame()->childFrames())
    if ((table = qobject_cast<QTextTable*>(frame))) break;
  QVERIFY(table);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  QCOMPARE(widths.size(), 4);  // edges at 0, 1500, 3000, 4500 and 6000 twips
  for (const QTextLength& width : widths) QCOMPARE(width.rawValue(), 100.0);
  QCOMPARE(table->cellAt(0, 1).columnSpan(), 3);  // merged from 1500 to 6000
  QCOMPARE(table->cellAt(1, 0).columnSpan(), 2);  // its own edge at 3000
  // The second row ends there: the rest of its line is padding, drawn without borders.
  const QTextTableCell padding = table->cellAt(1, 2);
  QCOMPARE(padding.column(), 2);
  QCOMPARE(padding.columnSpan(), 1);
  QCOMPARE(padding.format().toTableCellFormat().rightBorderStyle(), QTextFrameFormat::BorderStyle_None);
  QCOMPARE(table->cellAt(1, 3).format().toTableCellFormat().topBorder(), 0.0);
  QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(255, 255, 0));
  QCOMPARE(table->cellAt(0, 0).format().toTableCellFormat().topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
  // The row's bottom border shows on its cell, which has none of its own; the cell sits at the bottom.
  const QTextTableCellFormat second = table->cellAt(1, 0).format().toTableCellFormat();
  QCOMPARE(second.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
  QCOMPARE(second.bottomBorder(), 2.0);
  QCOMPARE(second.verticalAlignment(), QTextCharFormat::AlignBottom);
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(out.contains("\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clcbpat1\\cellx1500\\clmgf\\cellx4500\\clmrg"
                        "\\cellx6000"),
           out.constData());
  // The second row has one cell of its own, not the first row's three.
  QVERIFY2(QByteArray(out).replace("\r\n", "").contains(definition2 + "\\pard\\intbl c\\cell\\row"), out.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// A table inside a cell is a Qt table inside that cell, at any depth, and is written back nested as Word
// writes it: \itapN paragraphs, \nestcell, and the row's definition in \*\nesttableprops at the row's end.
void RichEditStreamTest::nestedTablesAreTablesInTheirCells_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("layout");
  const QByteArray outer = "\\trowd\\cellx3000\\cellx6000";
  const QByteArray nestedRow = "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}";
  QTest::newRow("between paragraphs of the cell")
      << outer + "\\pard\\intbl one\\cell\\pard\\intbl before\\par\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell" +
             nestedRow + "\\pard\\intbl after\\cell\\row"
      << QString("/[one/|before/[n1/|n2/]after/]z/");
  QTest::newRow("first in its cell, two rows")
      << outer + "\\pard\\intbl one\\cell\\pard\\intbl\\itap2 a\\nestcell b\\nestcell" + nestedRow +
             "\\pard\\intbl\\itap2 c\\nestcell d\\nestcell" + nestedRow + "\\pard\\intbl\\cell\\row"
      << QString("/[one/|/[a/|b/#c/|d/]/]z/");
  // The second row's definition is not known where it begins: it keeps its cells where they went.
  QTest::newRow("rows of their own cells, defined at their ends")
      << outer + "\\pard\\intbl one\\cell\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
                 "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx3000\\nestrow}{\\nonesttables\\par}"
                 "\\pard\\intbl\\itap2 c\\nestcell d\\nestcell e\\nestcell"
                 "{\\*\\nesttableprops\\trowd\\cellx500\\cellx1500\\cellx2000\\nestrow}{\\nonesttables\\par}"
                 "\\pard\\intbl\\cell\\row"
      << QString("/[one/|/[a/|b/|b/#c/|d/|e/]/]z/");
  QTest::newRow("three deep")
      << outer + "\\pard\\intbl\\itap3 deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
                 "\\pard\\intbl\\itap2 mid\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}"
                 "\\pard\\intbl top\\cell two\\cell\\row"
      << QString("/[/[/[deep/]mid/]top/|two/]z/");
  QTest::newRow("cell text inside \\*\\nesttableprops")
      << outer + "\\pard\\intbl one\\cell\\pard\\intbl x:\\par{\\*\\nesttableprops\\trowd\\cellx1000\\pard\\intbl"
                 "\\itap2 inner\\nestcell\\nestrow}{\\nonesttables\\par}\\cell\\row"
      << QString("/[one/|x:/[inner/]/]z/");
}

void RichEditStreamTest::nestedTablesAreTablesInTheirCells() {
  QFETCH(QByteArray, body);
  QFETCH(QString, layout);
  const QByteArray rtf = "{\\rtf1\\ansi " + body + "\\pard z\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  QCOMPARE(::layout(*edit.document()->rootFrame()), layout);
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(out.contains("\\pard\\intbl\\itap2 "), out.constData());
  QVERIFY2(out.contains("\\nestcell"), out.constData());
  QVERIFY2(out.contains("{\\*\\nesttableprops\\trowd"), out.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(::layout(*again.document()->rootFrame()), layout);
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// Cells merged across (\\clmgf, \\clmrg) and down (\\clvmgf, \\clvmrg) are Qt's merged cells; the covered cells
// are written back as the empty cells they were, with their definitions.
void RichEditStreamTest::mergedCellsShowMerged_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("spans");
  QTest::newRow("across")
      << QByteArray("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clmrg\\cellx3000\\cellx4000"
                    "\\pard\\intbl wide\\cell\\cell\\cell end\\cell\\row")
      << QString("0,0 1x3 [wide/] 0,3 1x1 [end/]");
  QTest::newRow("down")
      << QByteArray("\\trowd\\clvmgf\\cellx1000\\cellx2000\\pard\\intbl tall\\cell a\\cell\\row"
                    "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell b\\cell\\row"
                    "\\trowd\\clvmrg\\cellx1000\\cellx2000\\pard\\intbl\\cell c\\cell\\row")
      << QString("0,0 3x1 [tall/] 0,1 1x1 [a/] 1,1 1x1 [b/] 2,1 1x1 [c/]");
  QTest::newRow("across and down")
      << QByteArray("\\trowd\\clmgf\\clvmgf\\cellx1000\\clmrg\\clvmgf\\cellx2000\\cellx3000"
                    "\\pard\\intbl block\\cell\\cell a\\cell\\row"
                    "\\trowd\\clmgf\\clvmrg\\cellx1000\\clmrg\\clvmrg\\cellx2000\\cellx3000"
                    "\\pard\\intbl\\cell\\cell b\\cell\\row")
      << QString("0,0 2x2 [block/] 0,2 1x1 [a/] 1,2 1x1 [b/]");
  // Irregular rows: each cell spans the table's columns between its own edges; a short row ends in padding.
  QTest::newRow("short row above a long one")
      << QByteArray("\\trowd\\cellx1000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
                    "\\trowd\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\pard\\intbl c\\cell d\\cell e\\cell f\\cell\\row")
      << QString("0,0 1x1 [a/] 0,1 1x3 [b/] 1,0 1x1 [c/] 1,1 1x1 [d/] 1,2 1x1 [e/] 1,3 1x1 [f/]");
  QTest::newRow("short rows around a long one, which interrupts a merge down")
      << QByteArray("\\trowd\\cellx1000\\clvmgf\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
                    "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl c\\cell d\\cell e\\cell\\row"
                    "\\trowd\\cellx1000\\clvmrg\\cellx4000\\pard\\intbl g\\cell\\cell\\row")
      << QString("0,0 1x1 [a/] 0,1 1x3 [b/] 1,0 1x1 [c/] 1,1 1x1 [d/] 1,2 1x1 [e/] 1,3 1x1 [/] 2,0 1x1 [g/] 2,1 1x3 [/]");
  QTest::newRow("rows of other edges, the later one splitting a merged cell")
      << QByteArray("\\trowd\\clmgf\\cellx2000\\clmrg\\cellx3000\\cellx4000\\pard\\intbl ab\\cell\\cell c\\cell\\row"
                    "\\trowd\\cellx500\\cellx2500\\cellx4000\\pard\\intbl d\\cell e\\cell f\\cell\\row"
                    "\\trowd\\trleft-500\\cellx1000\\pard\\intbl g\\cell\\row")
      // Columns from -500 to 0, 500, 1000, 2000, 2500, 3000 and 4000.
      << QString("0,0 1x1 [/] 0,1 1x5 [ab/] 0,6 1x1 [c/] 1,0 1x1 [/] 1,1 1x1 [d/] 1,2 1x3 [e/] 1,5 1x2 [f/] "
                 "2,0 1x3 [g/] 2,3 1x1 [/] 2,4 1x1 [/] 2,5 1x1 [/] 2,6 1x1 [/]");
  QTest::newRow("merged down under no merge stays apart")
      << QByteArray("\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx1000\\pard\\intbl b\\cell\\row")
      << QString("0,0 1x1 [a/] 1,0 1x1 [b/]");
  // As LibreOffice reads them; joined, a wider row below made Qt put its new column inside the span.
  QTest::newRow("merged down under a merged-down cell that begins no merge stays apart")
      << QByteArray("\\trowd\\clvmrg\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx1000\\pard\\intbl b\\cell\\row"
                    "\\trowd\\cellx3000\\pard\\intbl c\\cell\\row")
      << QString("0,0 1x1 [a/] 0,1 1x1 [/] 1,0 1x1 [b/] 1,1 1x1 [/] 2,0 1x2 [c/]");
}

void RichEditStreamTest::mergedCellsShowMerged() {
  QFETCH(QByteArray, body);
  QFETCH(QString, spans);
  const QByteArray rtf = "{\\rtf1\\ansi " + body + "\\pard z\\par}";
  auto describeSpans = [](const QTextDocument& document) {
    QStringList out;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
      const auto* table = qobject_cast<QTextTable*>(frame);
      if (!table) continue;
      for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
          const QTextTableCell cell = table->cellAt(r, c);
          if (cell.row() != r || cell.column() != c) continue;
          out << QStringLiteral("%1,%2 %3x%4 [%5]").arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan()).arg(
                     cellLayout(cell));
        }
    }
    return out.join(' ');
  };
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  QCOMPARE(describeSpans(*edit.document()), spans);
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  // Each row is written with the definition it came with, and as many cells.
  qsizetype from = 0;
  while ((from = body.indexOf("\\trowd", from)) >= 0) {
    const qsizetype end = body.indexOf("\\pard", from);
    const QByteArray definition = body.mid(from, end - from).replace("\\trowd", "\\trowd\\trgaph0");
    QVERIFY2(out.contains(definition), (definition + " not in\n" + out).constData());
    from = end;
  }
  auto cellEnds = [](const QByteArray& rtf) {
    int n = 0;
    for (qsizetype at = rtf.indexOf("\\cell"); at >= 0; at = rtf.indexOf("\\cell", at + 1))
      n += at + 5 >= rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[at + 5]));
    return n;
  };
  QCOMPARE(cellEnds(out), cellEnds(body));
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(describeSpans(*again.document()), spans);
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// A row that begins under the row above's definition and gives its own at its end keeps its cells, in the
// columns its content went to, and is written with its own definition.
void RichEditStreamTest::rowDefinedOtherwiseAtItsEndKeepsItsCells() {
  const QByteArray rtf = "{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
                         "\\trowd\\cellx2000\\cellx3000\\pard\\intbl x\\cell y\\cell\\row"
                         "\\pard\\intbl p\\cell q\\cell r\\cell\\trowd\\cellx500\\cellx1500\\cellx2000\\row\\pard z\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  // The last row was placed as the one above: its second cell at that one's second cell's column.
  QCOMPARE(::layout(*edit.document()->rootFrame()), QString("/[a/|b/|c/|/#x/|x/|y/|/#p/|p/|q/|r/]z/"));
  const QByteArray out = QByteArray(StreamHelpers::streamOut(*edit.document())).replace("\r\n", "");
  QVERIFY2(out.contains("\\trowd\\trgaph0\\cellx2000\\cellx3000\\pard\\intbl x\\cell\\pard\\intbl y\\cell\\row"), out);
  QVERIFY2(out.contains("\\trowd\\trgaph0\\cellx500\\cellx1500\\cellx2000\\pard\\intbl p\\cell\\pard\\intbl q\\cell"
                        "\\pard\\intbl r\\cell\\row"),
           out);
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, StreamHelpers::streamOut(*edit.document())), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), StreamHelpers::streamOut(*edit.document()));
}

// A row whose edges do not increase is placed cell after cell; the columns the rows below add are padding of the
// rows above, which keep their own cells.
void RichEditStreamTest::rowsAboveARowOfUnorderedEdgesKeepTheirCells() {
  const QByteArray rtf = "{\\rtf1\\ansi \\trowd\\cellx2000\\pard\\intbl a\\cell\\row"
                         "\\trowd\\cellx2000\\cellx1000\\pard\\intbl b\\cell c\\cell\\row"
                         "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl d\\cell e\\cell f\\cell\\row\\pard z\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf), int(esOk));
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  const QByteArray lines = QByteArray(out).replace("\r\n", "");
  for (const char* row : {"\\trowd\\trgaph0\\cellx2000\\pard\\intbl a\\cell\\row",
                          "\\trowd\\trgaph0\\cellx2000\\cellx1000\\pard\\intbl b\\cell\\pard\\intbl c\\cell\\row",
                          "\\cellx9000\\pard\\intbl d\\cell\\pard\\intbl e\\cell\\pard\\intbl f\\cell\\row"})
    QVERIFY2(lines.contains(row), out.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// Padding in twips shows on the cell (0: the table's own, as where nothing is set); the cell's comes before the
// row's, with Word's \clpadl as the top and \clpadt as the left.
void RichEditStreamTest::cellPaddingShowsWhereTheFileSetsIt_data() {
  QTest::addColumn<QByteArray>("words");
  QTest::addColumn<QList<double>>("padding");  // left, top, bottom, right, in pixels; -1 for the table's own
  QTest::newRow("nothing") << QByteArray() << QList<double>{0, 0, 0, 0};
  QTest::newRow("half the room between cells") << QByteArray("\\trgaph108") << QList<double>{7.2, 0, 0, 7.2};
  QTest::newRow("the row's, over the room between cells")
      << QByteArray("\\trgaph108\\trpaddl150\\trpaddfl3\\trpaddb45\\trpaddfb3") << QList<double>{10, 0, 3, 7.2};
  QTest::newRow("zero, as LibreOffice writes it")
      << QByteArray("\\trgaph108\\trpaddl0\\trpaddt0\\trpaddb0\\trpaddr0\\trpaddfl3\\trpaddft3\\trpaddfb3\\trpaddfr3")
      << QList<double>{0, 0, 0, 0};
  QTest::newRow("without a unit") << QByteArray("\\trgaph60\\trpaddl150\\trpaddr150") << QList<double>{4, 0, 0, 4};
  QTest::newRow("the cell's, over the row's")
      << QByteArray("\\trpaddl150\\trpaddfl3\\trpaddr150\\trpaddfr3\\clpadt300\\clpadft3\\clpadl75\\clpadfl3")
      << QList<double>{20, 5, 0, 10};
  QTest::newRow("the cell's zero, over the row's")
      << QByteArray("\\trgaph108\\trpaddr150\\trpaddfr3\\clpadr0\\clpadfr3") << QList<double>{7.2, 0, 0, 0};
}

void RichEditStreamTest::cellPaddingShowsWhereTheFileSetsIt() {
  QFETCH(QByteArray, words);
  QFETCH(QList<double>, padding);
  // The first cell's padding on each side, as shown, and the document's text written again.
  auto shown = [](const QByteArray& rtf, QByteArray* out) {
    QTextEdit edit;
    QList<double> sides;
    if (StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf) != int(esOk)) return sides;
    for (QTextFrame* frame : edit.document()->rootFrame()->childFrames())
      if (const auto* table = qobject_cast<QTextTable*>(frame)) {
        const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
        for (int property : {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellTopPadding,
                             QTextFormat::TableCellBottomPadding, QTextFormat::TableCellRightPadding})
          sides << (cell.hasProperty(property) ? cell.doubleProperty(property) : -1.0);
      }
    *out = StreamHelpers::streamOut(*edit.document());
    return sides;
  };
  QByteArray out, again;
  QCOMPARE(shown("{\\rtf1\\ansi \\trowd" + words + "\\cellx2000\\pard\\intbl a\\cell\\row\\pard z\\par}", &out), padding);
  // Every word is saved as it came, a zero with its unit too: LibreOffice takes a unit without its value for its
  // own default padding and moves the table left by it.
  const QByteArray lost = firstWordNotIn(words, out);
  QVERIFY2(lost.isEmpty(), (lost + " in " + out).constData());
  QCOMPARE(shown(out, &again), padding);
  QCOMPARE(again, out);
}

// What a row says of itself as a whole is saved as it came; where it stands shows.
void RichEditStreamTest::rowWordsAreKept_data() {
  QTest::addColumn<QByteArray>("words");
  QTest::addColumn<int>("alignment");  // of the table, as shown; 0 for the left
  QTest::newRow("centred, exact height, header, kept together")
      << QByteArray("\\trqc\\trrh-400\\trhdr\\trkeep") << int(Qt::AlignHCenter);
  QTest::newRow("at the right, at least a height, fitting, preferred width")
      << QByteArray("\\trqr\\trrh300\\trautofit1\\trftsWidth3\\trwWidth5000") << int(Qt::AlignRight);
  QTest::newRow("at the left") << QByteArray("\\trftsWidth1") << 0;
  QTest::newRow("spacing, indent, look and widths beside the row, as Word writes them")
      << QByteArray("\\ltrrow\\trspdl108\\trspdfl3\\trspdt0\\trspdft3\\trspdb-20\\trspdr20\\tblind113\\tblindtype3"
                    "\\tbllkhdrrows\\tbllklastrow\\tbllkhdrcols\\tbllklastcol\\tbllknorowband\\tbllknocolband"
                    "\\trftsWidthB3\\trwWidthB500\\trftsWidthA3\\trwWidthA400\\tblrsid5136371\\ts11")
      << 0;
  // Its colours are the first the saved table numbers, in the order of the input's.
  QTest::newRow("the row's shading and pattern") << QByteArray("\\trcbpat1\\trcfpat2\\trshdng1000\\trbgdcross") << 0;
  QTest::newRow("a cell's diagonals") << QByteArray("\\cldglu\\brdrs\\brdrw10\\brdrcf1\\cldgll\\brdrdb") << 0;
  QTest::newRow("a floating table")
      << QByteArray("\\tabsnoovrlp1\\tphmrg\\tpvpara\\tposx1440\\tposnegy-200\\tdfrmtxtLeft180\\tdfrmtxtBottom90") << 0;
  QTest::newRow("the cell's text direction, fitting, pattern and spacing")
      << QByteArray("\\trqc\\cltxtbrl\\clNoWrap\\clhidemark\\clFitText\\clbgdkcross\\clshdng2500\\clshdngraw2500"
                    "\\clshdrawnil\\clspl40\\clspfl3\\clftsWidth3\\clwWidth2000")
      << int(Qt::AlignHCenter);
}

void RichEditStreamTest::rowWordsAreKept() {
  QFETCH(QByteArray, words);
  QFETCH(int, alignment);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText,
                                   "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}"
                                   "\\trowd\\trgaph108" + words +
                                       "\\cellx2000\\pard\\intbl a\\cell\\row\\pard z\\par}"),
           int(esOk));
  const QTextTable* table = nullptr;
  for (QTextFrame* frame : edit.document()->rootFrame()->childFrames())
    if (!table) table = qobject_cast<QTextTable*>(frame);
  QVERIFY(table);
  QCOMPARE(int(table->format().alignment() & Qt::AlignHorizontal_Mask), alignment);
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  const QByteArray lost = firstWordNotIn(words, out);
  QVERIFY2(lost.isEmpty(), (lost + " in " + out).constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// A cell shows its shading's share of the pattern colour over its background; the next cell shows none, and a
// save keeps what the first said.
void RichEditStreamTest::cellShadingShowsItsResultingColour_data() {
  QTest::addColumn<QByteArray>("words");
  QTest::addColumn<QString>("colour");  // shown by the first cell; empty for none
  QTest::newRow("background alone") << QByteArray("\\clcbpat2") << "#ffff00";
  QTest::newRow("a quarter of blue over yellow") << QByteArray("\\clcbpat2\\clcfpat1\\clshdng2500") << "#bfbf40";
  QTest::newRow("automatic colours, black over white") << QByteArray("\\clshdng2500") << "#bfbfbf";
  QTest::newRow("a pattern shows as its background") << QByteArray("\\clcbpat2\\clcfpat1\\clbghoriz") << "#ffff00";
  QTest::newRow("the file's own colours beside theme colours")
      << QByteArray("\\clcbpatraw2\\clcfpatraw1\\clshdngraw5000") << "#7f7f80";
  QTest::newRow("none") << QByteArray("\\clshdng0") << QString();
}

// A paragraph shows its shading as its background, a run its shading's share of the pattern colour over its
// shading colour; the paragraph and the text after them show none. Borders are kept; a save keeps all of it
// and a second save writes the same.
void RichEditStreamTest::paragraphAndRunShadingShowItsColour_data() {
  QTest::addColumn<QByteArray>("paragraph");
  QTest::addColumn<QByteArray>("run");
  QTest::addColumn<QString>("paragraphColour");  // empty for none
  QTest::addColumn<QString>("runColour");
  QTest::newRow("background alone") << QByteArray("\\cbpat2") << QByteArray("\\chcbpat2") << "#ffff00" << "#ffff00";
  QTest::newRow("a quarter of blue over yellow") << QByteArray("\\shading2500\\cfpat1\\cbpat2")
                                                 << QByteArray("\\chshdng2500\\chcfpat1\\chcbpat2") << "#bfbf40"
                                                 << "#bfbf40";
  QTest::newRow("automatic colours, black over white") << QByteArray("\\shading2500") << QByteArray("\\chshdng2500")
                                                       << "#bfbfbf" << "#bfbfbf";
  QTest::newRow("a pattern shows as its background") << QByteArray("\\bgdkcross\\cfpat1\\cbpat2")
                                                     << QByteArray("\\chbghoriz\\chcfpat1\\chcbpat2") << "#ffff00"
                                                     << "#ffff00";
  QTest::newRow("a highlight over a run's shading") << QByteArray() << QByteArray("\\chshdng5000\\highlight1")
                                                    << QString() << "#0000ff";
  QTest::newRow("borders show no colour") << QByteArray("\\brdrt\\brdrs\\brdrw10\\brsp20\\brdrbtw\\brdrdot")
                                          << QByteArray("\\chbrdr\\brdrdb\\brdrw5") << QString() << QString();
  QTest::newRow("a box and its shading") << QByteArray("\\box\\brdrth\\brdrw30\\brdrcf1\\cbpat2")
                                         << QByteArray("\\chbrdr\\brdrs\\chcbpat1") << "#ffff00" << "#0000ff";
}

void RichEditStreamTest::paragraphAndRunShadingShowItsColour() {
  QFETCH(QByteArray, paragraph);
  QFETCH(QByteArray, run);
  QFETCH(QString, paragraphColour);
  QFETCH(QString, runColour);
  auto colour = [](const QTextFormat& format) {
    return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().name() : QString();
  };
  // The colours of the first paragraph, its run "b", the text after it and the paragraph after it.
  auto shown = [&](const QByteArray& rtf, QByteArray* out) {
    QTextEdit edit;
    QStringList colours;
    if (StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf) != int(esOk)) return colours;
    const QTextBlock first = edit.document()->begin();
    colours << colour(first.blockFormat());
    for (QTextBlock::iterator it = first.begin(); !it.atEnd(); ++it)
      colours << it.fragment().text() + "=" + colour(it.fragment().charFormat());
    colours << colour(first.next().blockFormat());
    *out = StreamHelpers::streamOut(*edit.document());
    return colours;
  };
  const QStringList expected{paragraphColour, "a=", "b=" + runColour, "c=", QString()};
  QByteArray out, again;
  QCOMPARE(shown("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}\\pard" +
                     paragraph + " a{" + run + " b}c\\par\\pard z\\par}",
                 &out),
           expected);
  QCOMPARE(shown(out, &again), expected);
  QCOMPARE(again, out);
  for (const char* word : {"\\brdrt", "\\brdrbtw\\brdrdot", "\\brsp20", "\\box\\brdrth\\brdrw30\\brdrcf",
                           "\\chbrdr\\brdrdb\\brdrw5", "\\chshdng5000", "\\shading2500", "\\bgdkcross", "\\chbghoriz"})
    QCOMPARE(out.contains(word), paragraph.contains(word) || run.contains(word));
}

void RichEditStreamTest::cellShadingShowsItsResultingColour() {
  QFETCH(QByteArray, words);
  QFETCH(QString, colour);
  auto backgrounds = [](const QByteArray& rtf, QByteArray* out) {
    QTextEdit edit;
    QStringList shown;
    if (StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf) != int(esOk)) return shown;
    for (QTextFrame* frame : edit.document()->rootFrame()->childFrames())
      if (const auto* table = qobject_cast<QTextTable*>(frame))
        for (int column = 0; column < table->columns(); ++column) {
          const QTextTableCellFormat cell = table->cellAt(0, column).format().toTableCellFormat();
          shown << (cell.hasProperty(QTextFormat::BackgroundBrush) ? cell.background().color().name() : QString());
        }
    *out = StreamHelpers::streamOut(*edit.document());
    return shown;
  };
  QByteArray out, again;
  const QStringList expected{colour, QString()};
  QCOMPARE(backgrounds("{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}\\trowd\\trgaph108" +
                           words + "\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard z\\par}",
                       &out),
           expected);
  QCOMPARE(backgrounds(out, &again), expected);
  QCOMPARE(again, out);
  // The words stand on the first cell's definition, before its edge.
  const QByteArray first = out.mid(out.indexOf("\\trowd"), out.indexOf("\\cellx2000") - out.indexOf("\\trowd"));
  for (const char* word : {"\\clshdng", "\\clbghoriz", "\\clshdngraw"})
    QCOMPARE(first.contains(word), words.contains(word));
}

// The body uses fonts 0 and 1 only, the saved table numbers them so: the header's font gets a number of its own.
void RichEditStreamTest::headerNamesItsFontAfterASave() {
  const QByteArray input =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}{\\f1\\fswiss\\fcharset204 Arial;}"
      "{\\f2\\fmodern\\fcharset204\\fprq1 Courier New;}}{\\header \\pard\\plain \\f2 Header\\par}"
      "\\pard\\plain \\f0 Body {\\f1 text}\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, input), int(esOk));
  const QByteArray saved = StreamHelpers::streamOut(*edit.document());
  HeaderFont back;
  const std::string_view bytes(saved.constData(), static_cast<std::size_t>(saved.size()));
  QCOMPARE(rtf::read(bytes, back), rtf::Status::Ok);
  QVERIFY2(back.fonts.count(back.font), saved.constData());
  QCOMPARE(back.fonts[back.font], (rtf::Font{"Courier New", {rtf::FontFamily::Modern, 204, 1, {}, {}}}));
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, saved), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), saved);
}

// Empty paragraphs before a table or in a cell that spans columns, and a section break around a row, are saved
// where they came, and a second save gives the same file.
void RichEditStreamTest::whatStandsBesideATableIsSavedWhereItCame_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QByteArray>("saved");  // a piece of the saved file, its line ends left out
  QTest::newRow("an empty paragraph before a table that begins the text")
      << QByteArray("\\pard\\par\\trowd\\cellx2000\\pard\\intbl a\\cell\\row")
      << QByteArray("{\\colortbl;}\\pard \\par\\trowd");
  QTest::newRow("an empty paragraph before a table in a cell")
      << QByteArray("\\trowd\\cellx4000\\pard\\intbl \\par\\pard\\intbl\\itap2 n\\nestcell"
                    "{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl \\cell\\row")
      << QByteArray("\\cellx4000\\pard\\intbl \\par\\pard\\intbl\\itap2 n\\nestcell");
  // The row under a shorter one spans two of the table's columns.
  QTest::newRow("an empty cell that spans columns")
      << QByteArray("\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx4000\\pard\\intbl\\qc\\cell\\row")
      << QByteArray("\\cellx4000\\pard\\intbl\\qc \\cell\\row");
  QTest::newRow("the empty last paragraph of a cell that spans columns")
      << QByteArray("\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx4000\\pard\\intbl p\\par\\qc\\cell\\row")
      << QByteArray("\\pard\\intbl p\\par\\pard\\intbl\\qc \\cell\\row");
  QTest::newRow("a section break before a row's content, in a cell that spans columns")
      << QByteArray("\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx4000\\sect\\pard\\intbl \\cell\\row")
      << QByteArray("\\cellx4000\\sect \\pard\\intbl \\cell\\row");
  QTest::newRow("a section break before a table that begins the text, after a row end of nothing")
      << QByteArray("\\row\\sect\\trowd\\cellx2000\\pard\\intbl a\\cell\\row")
      << QByteArray("{\\colortbl;}\\sect \\trowd");
  // Word processors break neither a page nor a paragraph in a cell; after a row the next paragraph starts a page.
  QTest::newRow("a page break in a cell's text")
      << QByteArray("\\trowd\\cellx2000\\pard\\intbl y\\page z\\cell\\row") << QByteArray("\\pard\\intbl y\\page z\\cell\\row");
  QTest::newRow("a page break ending a cell")
      << QByteArray("\\trowd\\cellx2000\\pard\\intbl a\\page\\cell\\row") << QByteArray("\\pard\\intbl a\\page \\cell\\row");
  QTest::newRow("a page break before a cell's paragraph")
      << QByteArray("\\trowd\\cellx2000\\cellx4000\\pard\\intbl b\\cell\\page c\\cell\\row")
      << QByteArray("b\\cell\\page \\pard\\intbl c\\cell\\row");
  QTest::newRow("a page break after a row")
      << QByteArray("\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\page") << QByteArray("\\row\\pard\\pagebb z\\par");
}

void RichEditStreamTest::whatStandsBesideATableIsSavedWhereItCame() {
  QFETCH(QByteArray, body);
  QFETCH(QByteArray, saved);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, "{\\rtf1\\ansi " + body + "\\pard z\\par}"), int(esOk));
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  QVERIFY2(QByteArray(out).replace("\r\n", "").contains(saved), out.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// An empty paragraph right before or after a table shows as a blank line, as word processors show it: the
// table stands one blank line below the text above it, and the text below it one blank line lower.
void RichEditStreamTest::emptyParagraphsBesideATableTakeALine_data() {
  QTest::addColumn<QByteArray>("body");
  const QByteArray table = "\\trowd\\trqc\\cellx2000\\cellx4000\\pard\\intbl one\\cell two\\cell\\row";
  QTest::newRow("around a table") << "\\pard above\\par\\pard\\par" + table + "\\pard\\par\\pard below\\par";
  const QByteArray nested = "\\pard\\intbl\\itap2 one\\nestcell two\\nestcell"
                            "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}";
  QTest::newRow("around a table in a cell")
      << "\\trowd\\cellx4000\\pard\\intbl above\\par\\pard\\intbl\\par" + nested +
             "\\pard\\intbl\\par\\pard\\intbl below\\cell\\row\\pard\\par";
}

void RichEditStreamTest::emptyParagraphsBesideATableTakeALine() {
  QFETCH(QByteArray, body);
  QTextEdit edit;
  edit.resize(600, 400);
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, "{\\rtf1\\ansi " + body + "}"), int(esOk));
  const QTextDocument& document = *edit.document();
  QAbstractTextDocumentLayout* layout = document.documentLayout();
  auto rect = [&](const QString& text) { return layout->blockBoundingRect(document.find(text).block()); };
  const QTextBlock above = document.find("above").block();
  const QTextBlock below = document.find("below").block();
  const QRectF blankAbove = layout->blockBoundingRect(above.next());
  const QRectF blankBelow = layout->blockBoundingRect(below.previous());
  QVERIFY(blankAbove.height() > 5);
  QCOMPARE(blankBelow.height(), blankAbove.height());
  QCOMPARE(blankAbove.top(), rect("above").bottom());
  QVERIFY2(rect("one").top() >= blankAbove.bottom(), "the table stands over the blank line above it");
  QVERIFY2(blankBelow.top() >= rect("two").bottom(), "the blank line below the table is inside it");
  QCOMPARE(rect("below").top(), blankBelow.bottom());
  QCOMPARE(blankBelow.left(), blankAbove.left());
}

// A list item's own indents, tab stops and spacing are saved as it states them, beside its level's (720, -360):
// other readers take the level's where the item states none, and keep the item's own otherwise, zero ones too.
void RichEditStreamTest::listItemKeepsTheIndentsItStates_data() {
  QTest::addColumn<QByteArray>("words");
  QTest::addColumn<QByteArray>("unwanted");  // words the saved item must not state
  QTest::newRow("the level's, as Word writes them")
      << QByteArray("\\li720\\ri0\\fi-360\\sa200\\sl276\\slmult1") << QByteArray();
  QTest::newRow("its own, with tab stops and spacing")
      << QByteArray("\\li1134\\ri567\\fi-283\\sb120\\sa60\\tx1134\\tqr\\tldot\\tx9000") << QByteArray();
  QTest::newRow("at the margin") << QByteArray("\\li0\\ri0\\fi0") << QByteArray();
  QTest::newRow("none: the level's count") << QByteArray() << QByteArray("\\li\\ri\\fi");
  QTest::newRow("its first line's only") << QByteArray("\\fi0") << QByteArray("\\li\\ri");
  QTest::newRow("none, on a second level") << QByteArray("\\ilvl1") << QByteArray("\\li\\ri\\fi");
}

void RichEditStreamTest::listItemKeepsTheIndentsItStates() {
  QFETCH(QByteArray, words);
  QFETCH(QByteArray, unwanted);
  const QByteArray input =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
      "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4"
      "\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid5}}"
      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}\n"
      "{\\listtext 1.\\tab}\\pard\\ls1" + words + " Item\\par\\pard After\\par}";
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, input), int(esOk));
  QVERIFY(edit.document()->firstBlock().textList());
  const QByteArray out = StreamHelpers::streamOut(*edit.document());
  // The item's words: from the \\pard after its label to its text.
  const qsizetype label = out.indexOf("{\\listtext");
  QVERIFY(label >= 0);
  const qsizetype start = out.indexOf("\\pard", out.indexOf('}', label));
  const QByteArray item = out.mid(start, out.indexOf(" Item", start) - start);
  const QByteArray lost = firstWordNotIn(words, item);
  QVERIFY2(lost.isEmpty(), (lost + " in " + item).constData());
  for (const QByteArray& word : unwanted.split('\\'))
    if (!word.isEmpty()) QVERIFY2(!item.contains("\\" + word), item.constData());
  QTextEdit again;
  QCOMPARE(StreamHelpers::streamIn(again, TStreamFormat::RichText, out), int(esOk));
  QCOMPARE(StreamHelpers::streamOut(*again.document()), out);
}

// An item with an indent of its own shows its text there, on its first line after a hanging label as on the
// others; one that states none shows at its list level's indent, as word processors show it.
void RichEditStreamTest::listItemShowsAtItsOwnIndent_data() {
  QTest::addColumn<QByteArray>("words");
  QTest::addColumn<double>("first");  // pixels from the margin: the first line's text
  QTest::addColumn<double>("next");   // the next line's
  QTest::newRow("hanging, at 720 twips") << QByteArray("\\li720\\fi-360") << 48.0 << 48.0;
  QTest::newRow("a second level at 1440") << QByteArray("\\ilvl1\\li1440\\fi-360") << 96.0 << 96.0;
  // The label stands where the first line begins, its text at the next default tab stop (720 twips).
  QTest::newRow("a first line further in") << QByteArray("\\li360\\fi360") << 96.0 << 24.0;
  QTest::newRow("at the margin") << QByteArray("\\li0\\fi0") << 48.0 << 0.0;
  QTest::newRow("no indent of its own: its level's") << QByteArray() << 48.0 << 48.0;
  QTest::newRow("none on a second level") << QByteArray("\\ilvl1") << 96.0 << 96.0;
  QTest::newRow("its own first line at its level's indent") << QByteArray("\\fi0") << 96.0 << 48.0;
}

void RichEditStreamTest::listItemShowsAtItsOwnIndent() {
  QFETCH(QByteArray, words);
  QFETCH(double, first);
  QFETCH(double, next);
  const QByteArray input =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
      "\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4"
      "\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1440}\\listid5}}"
      "{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}}\n"
      "\\pard Margin\\par{\\listtext 1.\\tab}\\pard\\ls1" + words + " " + QByteArray("word ").repeated(40) + "\\par}";
  QTextEdit edit;
  edit.resize(300, 400);
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::RichText, input), int(esOk));
  const QTextBlock item = edit.document()->firstBlock().next();
  QVERIFY(item.textList());
  QTextCursor cursor(item);
  const double margin = edit.cursorRect(QTextCursor(edit.document()->firstBlock())).x();
  QCOMPARE(edit.cursorRect(cursor).x() - margin, first);
  QVERIFY(item.layout()->lineCount() > 1);
  cursor.setPosition(item.position() + item.layout()->lineAt(1).textStart());
  QCOMPARE(edit.cursorRect(cursor).x() - margin, next);
}

// The blank line after a table deleted is gone from the saved file too (the block that stays is Qt's hidden one),
// and text typed into Qt's block after the table is in the blank paragraph's format.
void RichEditStreamTest::editsBesideATableAreSavedAsTheyShow() {
  const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 "
                         "\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard\\par\\pard below\\par}";
  auto tail = [](const QTextDocument& document) {
    QByteArray out = StreamHelpers::streamOut(document).replace("\r\n", "");
    return out.mid(out.indexOf("\\row"));
  };
  QTextEdit deleted;
  QCOMPARE(StreamHelpers::streamIn(deleted, TStreamFormat::RichText, rtf), int(esOk));
  QCOMPARE(tail(*deleted.document()), QByteArray("\\row\\pard \\par\\pard below\\par}"));
  QTextCursor blank(deleted.document()->find("below").block().previous());
  blank.deletePreviousChar();
  QCOMPARE(tail(*deleted.document()), QByteArray("\\row\\pard below\\par}"));

  QTextEdit typed;
  QCOMPARE(StreamHelpers::streamIn(typed, TStreamFormat::RichText, rtf), int(esOk));
  QTextCursor hidden(typed.document()->find("below").block().previous().previous());
  hidden.insertText("typed");
  QCOMPARE(tail(*typed.document()), QByteArray("\\row\\pard typed\\par\\pard \\par\\pard below\\par}"));
}

void RichEditStreamTest::outlinedLettersShowHollow_data() {
  QTest::addColumn<QByteArray>("colour");
  QTest::addColumn<bool>("inTable");
  QTest::newRow("automatic") << QByteArray() << false;
  QTest::newRow("red, in a table") << QByteArray("\\cf1") << true;
}

// Outlined letters show as their outline: some of the pixels that the same letters fill plainly, in the
// letters' colour; and a save writes them outlined in that colour, as they came.
void RichEditStreamTest::outlinedLettersShowHollow() {
  QFETCH(QByteArray, colour);
  QFETCH(bool, inTable);
  const auto document = [&](const QByteArray& words) {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red200\\green0\\blue0;}" +
           QByteArray(inTable ? "\\trowd\\cellx6000\\pard\\intbl" : "\\pard") + "\\fs96{" + colour + words +
           " OHO}" + (inTable ? "\\cell\\row" : "") + "\\pard\\par}";
  };
  const auto shown = [](const QByteArray& rtf, QByteArray* saved) {
    QTextEdit edit;
    edit.resize(400, 200);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit) || StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf) != 0)
      return QImage();
    edit.setCursorWidth(0);
    if (saved) *saved = StreamHelpers::streamOut(*edit.document());
    return edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto inked = [](const QImage& image, QRgb* darkest) {
    int count = 0, least = 3 * 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        const int sum = qRed(p) + qGreen(p) + qBlue(p);
        if (sum > 3 * 200) continue;
        ++count;
        if (sum < least) {
          least = sum;
          *darkest = p;
        }
      }
    }
    return count;
  };
  QByteArray saved;
  QRgb plainInk = 0, outlineInk = 0;
  const int plain = inked(shown(document(""), nullptr), &plainInk);
  const int outlined = inked(shown(document("\\outl"), &saved), &outlineInk);
  QVERIFY2(plain > 500, qPrintable(QString::number(plain)));
  QVERIFY2(outlined > plain / 10 && outlined < plain * 2 / 3,
           qPrintable(QStringLiteral("%1 pixels inked, %2 filled plainly").arg(outlined).arg(plain)));
  QCOMPARE(QColor(outlineInk).red() > 150, !colour.isEmpty());
  QVERIFY2(saved.contains("\\outl"), saved.constData());
  QCOMPARE(saved.contains("\\cf1"), !colour.isEmpty());
  QVERIFY2(!saved.contains("\\red0\\green0\\blue0"), saved.constData());  // a clear fill is no colour
  QByteArray again;
  shown(saved, &again);
  QCOMPARE(again, saved);
}

QTEST_MAIN(RichEditStreamTest)
#include "tst_richeditstream.moc"
