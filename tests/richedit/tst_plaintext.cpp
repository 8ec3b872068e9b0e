/*
 * Checks that plain-text bytes in several encodings become the expected characters and paragraphs,
 * whether decoded whole or fed to a text edit in blocks. Bytes go through PlainTextDecoder::decode
 * in one call, or through StreamHelpers::streamIn with a block size, and rawText then gives the
 * document's text for comparison. Every stream goes into a new QTextEdit, so no result depends on
 * an earlier one. The last test takes its expected text from decode, so it relies on the rows that
 * check decode against written-out strings.
 */
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/PlainTextBuilder.h"
#include "richedit/PlainTextDecoder.h"

namespace {
const QString kData = QStringLiteral(QUILL_TEST_DATA);

// The document's characters as they are, paragraphs joined by '\n' (toPlainText turns U+00A0 into a space).
QString rawText(const QTextEdit& edit) {
  return edit.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}
}  // namespace

class PlainTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
  // row, so renaming one without the other loses the rows.
  void decodes_data();
  void decodes();
  void readsFiles_data();
  void readsFiles();
  void lineBreaksAtEveryBlockBoundary_data();
  void lineBreaksAtEveryBlockBoundary();
  void replacesWholeContent();
  void readsAgainAsWindows1251_data();
  void readsAgainAsWindows1251();
};

void PlainTextTest::decodes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QByteArray() << QString();
  QTest::newRow("ascii") << QByteArray("plain") << QString("plain");
  QTest::newRow("utf-8 cyrillic") << QByteArray("\xD0\x9F\xD1\x80\xD0\xB8") << QString::fromUtf8("При");
  QTest::newRow("utf-8 beyond the BMP") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("😀");
  // The explicit length of 15 keeps the final NUL, at which a QByteArray made from a bare literal
  // would stop. The same holds for the other rows that give a length.
  QTest::newRow("utf-8 of every length, breaks between") << QByteArray("a\r\xD0\xAF\r\n\xE2\x84\x96\n\xF0\x9F\x98\x80\0", 15)
                                                     << QString::fromUtf8("a\nЯ\n№\n😀\uFFFD");
  QTest::newRow("utf-8 byte-order mark dropped") << QByteArray("\xEF\xBB\xBFok") << QString("ok");
  QTest::newRow("windows-1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \xB9") << QString::fromUtf8("Привет Ёё №");
  // One byte that is not UTF-8 decides for the whole input: the UTF-8 letters become two 1251 letters each.
  QTest::newRow("mostly utf-8, one stray byte") << QByteArray("\xD0\x9F \xFF") << QString::fromUtf8("Рџ я");
  // C0 AF would be a two-byte form of '/', which UTF-8 forbids, so each byte is read as a letter
  // of its own.
  QTest::newRow("overlong utf-8 is 1251") << QByteArray("\xC0\xAF") << QString::fromUtf8("АЇ");
  QTest::newRow("utf-8 surrogate is 1251") << QByteArray("\xED\xA0\x80") << QString::fromUtf8("н\u00A0Ђ");
  QTest::newRow("truncated utf-8 is 1251") << QByteArray("ab\xD0") << QString::fromUtf8("abР");
  QTest::newRow("1251 undefined byte") << QByteArray("a\x98z") << QString::fromUtf8("a\uFFFDz");
  QTest::newRow("CR LF") << QByteArray("a\r\nb") << QString("a\nb");
  QTest::newRow("lone CR") << QByteArray("a\rb") << QString("a\nb");
  QTest::newRow("lone LF") << QByteArray("a\nb") << QString("a\nb");
  // Only CR followed by LF makes a pair. Here LF comes first, so each of the two ends a line.
  QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QString("a\n\nb");
  QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QString("a\n\nb");
  QTest::newRow("trailing break") << QByteArray("a\r\n") << QString("a\n");
  QTest::newRow("NUL kept visible, rest kept") << QByteArray("a\0b\0\0c", 6) << QString::fromUtf8("a\uFFFDb\uFFFD\uFFFDc");
  QTest::newRow("NUL in 1251 text") << QByteArray("\xCF\0\xF0", 3) << QString::fromUtf8("П\uFFFDр");
  QTest::newRow("tab") << QByteArray("a\tb") << QString("a\tb");
  // A byte-order mark decides the form and is no character of the text.
  QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE\x1F\x04\x40\x04\r\0\n\0!\0", 12) << QString::fromUtf8("Пр\n!");
  QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\x04\x1F\0\r\0\n", 8) << QString::fromUtf8("П\n");
  QTest::newRow("utf-16 beyond the BMP") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << QString::fromUtf8("😀");
  // D83D is followed by 'a', DE00 has no high half before it and the last D83D meets the end, so
  // three units become U+FFFD. The literal is split because 'a' would otherwise be taken as
  // another hex digit of \xD8.
  QTest::newRow("utf-16 lone surrogates") << QByteArray("\xFF\xFE\x3D\xD8" "a\0\x00\xDE\x3D\xD8", 10)
                                          << QString::fromUtf8("\uFFFDa\uFFFD\uFFFD");
  QTest::newRow("utf-16 odd last byte") << QByteArray("\xFF\xFE" "a\0b", 5) << QString::fromUtf8("a\uFFFD");
  QTest::newRow("utf-16 NUL kept visible") << QByteArray("\xFF\xFE" "a\0\0\0b\0", 8) << QString::fromUtf8("a\uFFFDb");
  QTest::newRow("utf-16 mark only") << QByteArray("\xFF\xFE") << QString();
  // The first two bytes are also the UTF-16 little-endian mark, so the four-byte mark has to be
  // tried first; otherwise the text would start with a NUL.
  QTest::newRow("utf-32 le") << QByteArray("\xFF\xFE\0\0\x00\xF6\x01\0\r\0\0\0", 12) << QString::fromUtf8("😀\n");
  QTest::newRow("utf-32 be") << QByteArray("\0\0\xFE\xFF\0\0\x04\x01", 8) << QString::fromUtf8("Ё");
  // After a mark the encoding is settled: a broken byte becomes U+FFFD and doesn't turn the whole
  // input into 1251, as it does without one.
  QTest::newRow("utf-8 mark, broken byte") << QByteArray("\xEF\xBB\xBF\xCF!") << QString::fromUtf8("\uFFFD!");
  QTest::newRow("no mark: bytes of utf-16 are 1251")
      << QByteArray("\x1F\x04", 2) << QString::fromUtf8("\u001F\u0004");
}

void PlainTextTest::decodes() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QCOMPARE(PlainTextDecoder::decode(std::string_view(bytes.constData(), bytes.size())), text);
  // The control decodes block by block: a character, a break or a mark cut by a block's end is the same.
  for (const std::size_t block : {1, 2, 3, 5, 4096}) {
    QTextEdit edit;
    // With blocks of 1 every multi-byte character is cut, while 4096 is longer than any row and
    // delivers the input at once.
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, bytes, block), int(esOk));
    QCOMPARE(rawText(edit), text);
  }
}

void PlainTextTest::readsFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("text");
  const QString unicode = QString::fromUtf8("Привет, мир!\nВторая строка — с тире.\nHello 😀\n");
  QTest::newRow("utf-8") << "plain-utf8.txt" << unicode;
  QTest::newRow("utf-8 with mark") << "plain-utf8-bom.txt" << unicode;
  QTest::newRow("utf-16 le") << "plain-utf16le.txt" << unicode;
  QTest::newRow("utf-16 be") << "plain-utf16be.txt" << unicode;
  QTest::newRow("utf-32 le") << "plain-utf32le.txt" << unicode;
  QTest::newRow("windows-1251") << "plain-cp1251.txt"
                                << QString::fromUtf8("Привет, мир!\nВторая строка — с тире.\nЁлка №1\n");
}

void PlainTextTest::readsFiles() {
  QFETCH(QString, file);
  QFETCH(QString, text);
  const QByteArray bytes = StreamHelpers::readFile(kData + '/' + file);
  QVERIFY(!bytes.isEmpty());
  QTextEdit edit;
  // Blocks of 5 bytes end inside the 2-byte and 4-byte units of the UTF-16 and UTF-32 files.
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, bytes, 5), int(esOk));
  QCOMPARE(rawText(edit), text);
  // Each text has three breaks, and the last one opens an empty fourth paragraph.
  QCOMPARE(edit.document()->blockCount(), 4);
}

void PlainTextTest::lineBreaksAtEveryBlockBoundary_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("mixed breaks, utf-8") << QByteArray("x\r\ny\rz\nw\r\n\r\nЯ\r") << QString::fromUtf8("x\ny\nz\nw\n\nЯ\n");
  QTest::newRow("mixed breaks, 1251") << QByteArray("\xDF\r\n\xFF\r\r\n\n") << QString::fromUtf8("Я\nя\n\n\n");
}

// A CR LF split across two blocks is still one break, whatever the block size.
void PlainTextTest::lineBreaksAtEveryBlockBoundary() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  // Sizes from 1 to the full length put a block's end after every byte of the input at least once.
  for (std::size_t block = 1; block <= static_cast<std::size_t>(bytes.size()); ++block) {
    QTextEdit edit;
    QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, bytes, block), int(esOk));
    QCOMPARE(rawText(edit), text);
  }
}

void PlainTextTest::replacesWholeContent() {
  QTextEdit edit;
  edit.setHtml("<b>old</b> content<table><tr><td>cell</td></tr></table>");
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, "new"), int(esOk));
  QCOMPARE(edit.toPlainText(), QString("new"));
  QCOMPARE(edit.document()->blockCount(), 1);
  // The replaced content began in bold, so this catches its character format leaking into the new
  // text.
  QVERIFY(edit.document()->begin().begin().fragment().charFormat().fontWeight() < QFont::Bold);
}

void PlainTextTest::readsAgainAsWindows1251_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QByteArray>("end");
  // Lines of valid UTF-8 fill more than one piece, which is in the document when the end proves otherwise.
  QTest::newRow("cyrillic, stray byte") << QByteArray("Привет, мир!\r\n") << QByteArray("\xFF tail \xCF");
  // A NUL and the bytes EF BF BD both show as U+FFFD, so the document's text alone can't tell
  // which bytes to read again as 1251.
  QTest::newRow("characters the document alters")
      << QByteArray("a\0b", 3) + QByteArray(" \xEF\xBF\xBD \xE2\x80\xA9 \xEF\xB7\x90 \xEF\xB7\x91 \xE2\x80\xA8 \xF0\x9F\x98\x80 Я\r")
      << QByteArray("\n\xC0 after a CR");
  // Until the input ends, D0 could still be the first half of a letter, so the switch to 1251 can
  // come only then.
  QTest::newRow("sequence cut by the end") << QByteArray("Ёж\n") << QByteArray("\xD0");
  // Here nothing has to be read again, and the CR of the last line and the LF after it must still
  // make one break.
  QTest::newRow("valid to the end") << QByteArray("Ёж\r") << QByteArray("\nend");
}

// A file that is UTF-8 for more than a piece and then is not: what is already in the document is read again.
void PlainTextTest::readsAgainAsWindows1251() {
  QFETCH(QByteArray, line);
  QFETCH(QByteArray, end);
  QByteArray bytes;
  while (bytes.size() < 3 * PlainTextBuilder::kPiece) bytes += line;
  bytes += end;
  const QString expected = PlainTextDecoder::decode(std::string_view(bytes.constData(), bytes.size()));
  // Bytes outnumber characters, so this makes sure the text itself exceeds a piece: "Ёж\r" turns 5
  // bytes into 3 characters, and three pieces of bytes into about 1.8 of text.
  QVERIFY(expected.size() > PlainTextBuilder::kPiece);
  QTextEdit edit;
  QCOMPARE(StreamHelpers::streamIn(edit, TStreamFormat::PlainText, bytes, 64 * 1024), int(esOk));
  QCOMPARE(rawText(edit), expected);
}

QTEST_MAIN(PlainTextTest)
#include "tst_plaintext.moc"
