/*
 * Checks that text read through a LineBreakReader comes out with CR LF for a CR, an LF or a CR LF
 * pair, however the bytes are cut into blocks. Normalise drives the reader from an in-memory
 * string and joins what it returns. The table of inputs is run through it at many pairs of source
 * and output block sizes, because a pair may be split on either side. Two further tests cover
 * blocks of 64 KB and a source that reports failure.
 */
#include <QtTest>

#include <algorithm>
#include <string>

#include "richedit/LineBreakReader.h"

namespace {
// Reads `input` through a LineBreakReader whose source hands out at most `sourceBlock` bytes at a time and
// whose caller asks for `outputBlock` bytes at a time, so every split of a CR LF pair gets its turn.
std::string Normalise(const std::string& input, std::size_t sourceBlock, std::size_t outputBlock) {
  std::size_t offset = 0;
  // The source callback holds `offset`, `input` and `sourceBlock` by reference, so they must live
  // as long as the reader does.
  LineBreakReader reader(
      [&](char* buffer, std::size_t size, std::size_t& read) {
        // The third bound is what remains of the input. Once it reaches 0 the source reports 0
        // bytes and still returns true, which is how the end is told from a failure.
        read = std::min({size, sourceBlock, input.size() - offset});
        std::copy_n(input.data() + offset, read, buffer);
        offset += read;
        return true;
      },
      sourceBlock);
  std::string output;
  std::string block(outputBlock, '\0');
  for (;;) {
    std::size_t read = 0;
    // The marker equals none of the expected texts, so a failed read shows up as a mismatch and
    // not as a short result.
    if (!reader.Read(block.data(), block.size(), read)) return "<failed>";
    // A successful read of 0 bytes ends the loop, so the reader must not return 0 while it still
    // has output to give.
    if (read == 0) return output;
    output.append(block.data(), read);
  }
}
}  // namespace

class LineBreakReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void everyBreakBecomesOneCrLfAtEveryBlockBoundary_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\r\nb");
    // Only CR followed by LF makes a pair; in the reverse order each byte is a break of its own,
    // so 2 bytes become 4.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("CR LF LF is two breaks") << QByteArray("a\r\n\nb") << QByteArray("a\r\n\r\nb");
    QTest::newRow("CR LF CR LF") << QByteArray("\r\n\r\n") << QByteArray("\r\n\r\n");
    // A CR followed by text is done with: a later LF is a break of its own.
    QTest::newRow("lone CR, text, lone LF") << QByteArray("a\rb\nc") << QByteArray("a\r\nb\r\nc");
    QTest::newRow("lone CR, one byte, lone LF") << QByteArray("\rx\n") << QByteArray("\r\nx\r\n");
    QTest::newRow("CR at the end") << QByteArray("a\r") << QByteArray("a\r\n");
    QTest::newRow("LF at the start") << QByteArray("\nb") << QByteArray("\r\nb");
    // Splits into CR, CR LF, LF and CR: four breaks from five bytes.
    QTest::newRow("only breaks of every kind") << QByteArray("\r\r\n\n\r") << QByteArray("\r\n\r\n\r\n\r\n");
    QTest::newRow("mixed lines") << QByteArray("1\r\n2\n3\r4\r\n\r\n5") << QByteArray("1\r\n2\r\n3\r\n4\r\n\r\n5");
    QTest::newRow("no breaks") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The lengths are given because the data begins with a NUL, at which a QByteArray made from a
    // bare literal would end. The one LF grows to two bytes, hence 5 and 6.
    QTest::newRow("NUL and high bytes pass unchanged")
        << QByteArray("\0\xff\xcf\n\x80", 5) << QByteArray("\0\xff\xcf\r\n\x80", 6);
    // Their breaks are two or four bytes with NULs among them; the decoder normalises them after decoding.
    const QByteArray utf16le("\xff\xfe" "a\0\r\0\n\0b\0\n\0", 12);
    const QByteArray utf16be("\xfe\xff" "\0a\0\r\0b", 8);
    // The first two bytes are also the UTF-16 LE mark; the two NULs after them make it the UTF-32
    // one.
    const QByteArray utf32le("\xff\xfe\0\0" "\r\0\0\0", 8);
    const QByteArray utf32be("\0\0\xfe\xff" "\0\0\0\n", 8);
    QTest::newRow("UTF-16 LE passes unchanged") << utf16le << utf16le;
    QTest::newRow("UTF-16 BE passes unchanged") << utf16be << utf16be;
    QTest::newRow("UTF-32 LE passes unchanged") << utf32le << utf32le;
    QTest::newRow("UTF-32 BE passes unchanged") << utf32be << utf32be;
    // The literal is split after the mark because a hex escape takes in as many hex digits as
    // follow, and the letter a is one.
    QTest::newRow("UTF-8 mark is normalised as usual")
        << QByteArray("\xef\xbb\xbf" "a\rb") << QByteArray("\xef\xbb\xbf" "a\r\nb");
    QTest::newRow("a mark's bytes later on are no mark") << QByteArray("a\xff\xfe\r") << QByteArray("a\xff\xfe\r\n");
  }
  void everyBreakBecomesOneCrLfAtEveryBlockBoundary() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const std::string in = input.toStdString();
    // Sizes run from one byte to one more than the whole text, so both the finest split and a
    // block with room to spare are tried. For an empty input that leaves the single size 1.
    for (std::size_t source = 1; source <= in.size() + 1; ++source) {
      for (std::size_t output = 1; output <= static_cast<std::size_t>(expected.size()) + 1; ++output) {
        const std::string got = Normalise(in, source, output);
        if (got != expected.toStdString()) {
          // Percent encoding makes the breaks visible in the message: CR LF prints as %0D%0A.
          QFAIL(qPrintable(QString("source blocks of %1, output blocks of %2: got %3")
                               .arg(source)
                               .arg(output)
                               .arg(QString::fromLatin1(QByteArray::fromStdString(got).toPercentEncoding()))));
        }
      }
    }
  }

  void aPairSplitAcrossLargeBlocksStaysOneBreak() {
    std::string input(70000, 'x');
    // The CR is the last byte of the first 65536-byte source block and the LF the first byte of
    // the second. The reader has to remember the CR from one block to the next, or the pair would
    // become two breaks.
    input[64 * 1024 - 1] = '\r';
    input[64 * 1024] = '\n';
    std::string expected = input;
    QCOMPARE(Normalise(input, 64 * 1024, 4096), expected);
    // An output block of 65535 bytes has room for exactly the text before the pair.
    QCOMPARE(Normalise(input, 64 * 1024, 64 * 1024 - 1), expected);
  }

  void aFailingSourceFailsTheRead() {
    // No block size is passed here, so the reader uses its default.
    LineBreakReader reader([](char*, std::size_t, std::size_t& read) {
      read = 0;
      return false;
    });
    char buffer[16];
    std::size_t read = 99;
    QVERIFY(!reader.Read(buffer, sizeof buffer, read));
  }
};

QTEST_GUILESS_MAIN(LineBreakReaderTest)
#include "tst_linebreakreader.moc"
