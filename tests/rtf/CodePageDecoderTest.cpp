/*
 * Feeds known bytes to rtf::CodePageDecoder and checks the code points it hands to a callback. A
 * page is chosen with select, decode takes the bytes in as many calls as they come, and end gives
 * up a character still unfinished. One test works from rows of examples, many of them split or
 * broken; the others compare the decoder with a second source, the system's iconv for GB18030 and
 * the decoder's own upperHalf table for single-byte pages.
 */
#include <iconv.h>

#include <QStringList>
#include <QTest>
#include <string>

#include "rtf/CodePageDecoder.h"

// Each row: a page, the bytes in the pieces they arrive in ("|" separates calls), and the characters that
// come out, with a character left unfinished at the end given up.
class CodePageDecoderTest : public QObject {
  Q_OBJECT
 private slots:
  void decodes_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("pieces");
    QTest::addColumn<QString>("expected");
    const QString bad(QChar(0xFFFD));
    QTest::newRow("932 pair in one call") << 932 << QByteArray("\x82\xa0") << QString::fromUtf8("あ");
    QTest::newRow("932 pair across calls") << 932 << QByteArray("\x82|\xa0") << QString::fromUtf8("あ");
    // The literal is in two parts because A is a hex digit: written together, the escape would
    // read on as \x83A.
    QTest::newRow("932 ascii trail") << 932 << QByteArray("\x83" "A") << QString::fromUtf8("ア");
    QTest::newRow("932 backslash trail") << 932 << QByteArray("\x83\\") << QString::fromUtf8("ソ");
    QTest::newRow("932 half-width katakana") << 932 << QByteArray("\xb1") << QString::fromUtf8("ｱ");
    // A space cannot be a trail byte, so only the lead is replaced and the space is kept as text.
    QTest::newRow("932 invalid ascii trail stands") << 932 << QByteArray("\x82 x") << bad + " x";
    // Here the bad second byte goes with its lead: 85 FF gives one U+FFFD, not two, and decoding
    // resumes at "a".
    QTest::newRow("932 invalid high trail is one fault") << 932 << QByteArray("\x85\xff" "a") << bad + "a";
    QTest::newRow("932 lead at the end") << 932 << QByteArray("a\x82") << "a" + bad;
    QTest::newRow("936 gbk") << 936 << QByteArray("\xd6\xd0|\xce|\xc4") << QString::fromUtf8("中文");
    QTest::newRow("950 big5") << 950 << QByteArray("\xa4\xa4\xa4\xe5") << QString::fromUtf8("中文");
    QTest::newRow("949 korean") << 949 << QByteArray("\xc7\xd1\xb1\xdb") << QString::fromUtf8("한글");
    QTest::newRow("949 extended hangul") << 949 << QByteArray("\x81\x41") << QString::fromUtf8("갂");
    QTest::newRow("54936 two bytes") << 54936 << QByteArray("\xd6\xd0") << QString::fromUtf8("中");
    // This is the first four-byte code, index 0, and it maps to U+0080.
    QTest::newRow("54936 four bytes") << 54936 << QByteArray("\x81\x30\x81\x30") << QString(QChar(0x80));
    // The index is ((20*10+2)*126+1)*10+6 = 254536. Codes above the basic plane start at index
    // 189000, so this one is 65536 past U+10000, which is U+20000.
    QTest::newRow("54936 four bytes across calls") << 54936 << QByteArray("\x95|2|\x82|6") << QString::fromUtf8("\U00020000");
    QTest::newRow("54936 broken after two bytes") << 54936 << QByteArray("\x81\x30x") << bad + "x";
    // D6 is no digit, so the three bytes before it become one U+FFFD, and D6 itself is read again
    // as the lead of a new pair.
    QTest::newRow("54936 broken at the fourth") << 54936 << QByteArray("\x81\x30\x81\xd6\xd0") << bad + QString::fromUtf8("中");
    QTest::newRow("54936 cut at the end") << 54936 << QByteArray("a\x81\x30\x81") << "a" + bad;
    // By the same rule the index 1247400 would give U+1126A0, beyond U+10FFFF, so all four bytes
    // become one U+FFFD.
    QTest::newRow("54936 past the last plane") << 54936 << QByteArray("\xe4\x30\x81\x30") << bad;
    QTest::newRow("936 has no four bytes") << 936 << QByteArray("\x81\x30") << bad + "0";
    QTest::newRow("1361 johab") << 1361 << QByteArray("\x88\x61") << QString::fromUtf8("가");
    QTest::newRow("10001 mac japanese") << 10001 << QByteArray("\x82\xa0") << QString::fromUtf8("あ");
    // Mac pages that the system has no converter for, from our own tables.
    QTest::newRow("10006 mac greek") << 10006 << QByteArray("\xc1\xe1\xf2") << QString::fromUtf8("Ναρ");
    QTest::newRow("10081 mac turkish") << 10081 << QByteArray("\xda\xdb\xdc") << QString::fromUtf8("Ğğİ");
    QTest::newRow("10082 mac croatian") << 10082 << QByteArray("\xa9\xb9\xe8") << QString::fromUtf8("Ššč");
    QTest::newRow("10010 mac romanian") << 10010 << QByteArray("\xaf\xbf\xde") << QString::fromUtf8("ȘșȚ");
    QTest::newRow("10005 mac hebrew, a ligature precomposed") << 10005 << QByteArray("\xe0\xf9\x81")
                                                               << QString::fromUtf8("אש\uFB1F");
    QTest::newRow("10021 mac thai") << 10021 << QByteArray("\xa1\xb5\xd2") << QString::fromUtf8("กตา");
    QTest::newRow("10021 mac thai, a byte it leaves undefined") << 10021 << QByteArray("\x90") << bad;
    QTest::newRow("10004 mac arabic") << 10004 << QByteArray("\xc7\xe4\xb0") << QString::fromUtf8("ال٠");
    // An upper-half byte is added to U+F000, so B7 becomes U+F0B7, while "a" stays as it is.
    QTest::newRow("42 symbol font, private use above ascii") << 42 << QByteArray("a\xb7|\xf0") << QString::fromUtf8("a\uF0B7\uF0F0");
    QTest::newRow("1251 single byte") << 1251 << QByteArray("\xcf\xf0|\xe8") << QString::fromUtf8("При");
    QTest::newRow("1255 letter not held back") << 1255 << QByteArray("\xe0|\xe1") << QString::fromUtf8("אב");
    QTest::newRow("1258 letter not held back") << 1258 << QByteArray("\xe2|a") << QString::fromUtf8("âa");
    QTest::newRow("unknown page") << 12345 << QByteArray("a\x80") << "a" + bad;
    // The third piece both finishes the emoji with 80 and opens the next character with D0.
    QTest::newRow("utf-8 across calls") << 65001 << QByteArray("\xf0\x9f|\x98|\x80\xd0|\xb6")
                                        << QString::fromUtf8("😀ж");
    QTest::newRow("utf-8 overlong") << 65001 << QByteArray("\xc0\x80\xe0\x80\x80") << QString(3, QChar(0xFFFD));
    // ED A0 80 would spell U+D800; the whole sequence yields one replacement, not one for each
    // byte.
    QTest::newRow("utf-8 surrogate") << 65001 << QByteArray("\xed\xa0\x80") << bad;
    // F4 90 80 80 would be U+110000, one past the last code point.
    QTest::newRow("utf-8 above the range") << 65001 << QByteArray("\xf4\x90\x80\x80") << bad;
    QTest::newRow("utf-8 cut by ascii") << 65001 << QByteArray("\xe6\x97z") << bad + "z";
    QTest::newRow("utf-8 lone continuation") << 65001 << QByteArray("\x80z") << bad + "z";
    QTest::newRow("utf-8 unfinished at the end") << 65001 << QByteArray("z\xe6\x97") << "z" + bad;
  }
  void decodes() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, pieces);
    QFETCH(QString, expected);
    rtf::CodePageDecoder decoder;
    decoder.select(codePage);
    std::u32string out;
    const auto put = [&out](char32_t c) { out += c; };
    // The bar (7C) is always taken as a separator, so no row can use it as data. One decoder
    // serves all pieces, since it has to carry a half-read character from call to call.
    for (const QByteArray& piece : pieces.split('|')) decoder.decode(std::string_view(piece.data(), piece.size()), put);
    decoder.end(put);
    QVERIFY(!decoder.pending());
    QCOMPARE(QString::fromStdU32String(out), expected);
  }

  // GB18030's four-byte characters, of the basic plane (from the system's table) and above (by their rule),
  // decode as the system's converter encodes them.
  void gb18030AgreesWithTheSystem() {
    const iconv_t cd = iconv_open("GB18030", "UTF-32LE");
    QVERIFY(cd != reinterpret_cast<iconv_t>(-1));
    rtf::CodePageDecoder decoder;
    decoder.select(54936);
    int fourByteCharacters = 0;
    // Sampling keeps the run short: every 7th code point in the basic plane, every 97th above it.
    for (char32_t c = 0x80; c <= 0x10FFFF; c += c < 0x10000 ? 7 : 97) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      // The bytes are laid out low first to match UTF-32LE, whatever the byte order of the
      // machine.
      char in[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), 0};
      char out[8];
      char* from = in;
      char* to = out;
      std::size_t left = sizeof in, room = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // A code point the system cannot encode is skipped, so the count at the end is needed to
      // show that enough were compared.
      if (iconv(cd, &from, &left, &to, &room) == static_cast<std::size_t>(-1)) continue;
      const std::string bytes(out, sizeof out - room);
      if (bytes.size() == 4) ++fourByteCharacters;
      std::u32string got;
      decoder.decode(bytes, [&got](char32_t d) { got += d; });
      // One decoder serves the whole loop without end, so a byte held over from one character
      // would spoil the result of the next.
      QCOMPARE(got.size(), std::size_t{1});
      QCOMPARE(static_cast<uint>(got[0]), static_cast<uint>(c));
    }
    iconv_close(cd);
    // The samples above the basic plane alone come to about 10800, so the loop cannot pass with
    // most of them skipped.
    QVERIFY(fourByteCharacters > 10000);
  }

  // The decoder's own byte-at-a-time path and the table that the reader's fast path reads agree.
  void singleBytePagesDecodeByTable() {
    for (int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 437, 850, 866, 10000, 10006, 10007, 10021}) {
      rtf::CodePageDecoder decoder;
      decoder.select(codePage);
      // The table is checked for null here, before the loop below indexes it from 0 for byte 80 to
      // 127 for FF.
      QVERIFY2(decoder.singleByte() && decoder.upperHalf(), qPrintable(QString::number(codePage)));
      for (int b = 0x80; b < 0x100; ++b) {
        char32_t got = 0;
        const char byte = static_cast<char>(b);
        decoder.decode(std::string_view(&byte, 1), [&got](char32_t c) { got = c; });
        QCOMPARE(static_cast<uint>(got), static_cast<uint>(decoder.upperHalf()[b - 0x80]));
      }
    }
    rtf::CodePageDecoder decoder;
    // A lead byte here means nothing without what follows, so these pages must not report that
    // bytes can be looked up singly.
    for (int codePage : {932, 936, 949, 950, 65001}) {
      decoder.select(codePage);
      QVERIFY(!decoder.singleByte());
    }
  }
};

QTEST_APPLESS_MAIN(CodePageDecoderTest)
#include "CodePageDecoderTest.moc"
