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
    QTest::newRow("932 ascii trail") << 932 << QByteArray("\x83" "A") << QString::fromUtf8("ア");
    QTest::newRow("932 backslash trail") << 932 << QByteArray("\x83\\") << QString::fromUtf8("ソ");
    QTest::newRow("932 half-width katakana") << 932 << QByteArray("\xb1") << QString::fromUtf8("ｱ");
    QTest::newRow("932 invalid ascii trail stands") << 932 << QByteArray("\x82 x") << bad + " x";
    QTest::newRow("932 invalid high trail is one fault") << 932 << QByteArray("\x85\xff" "a") << bad + "a";
    QTest::newRow("932 lead at the end") << 932 << QByteArray("a\x82") << "a" + bad;
    QTest::newRow("936 gbk") << 936 << QByteArray("\xd6\xd0|\xce|\xc4") << QString::fromUtf8("中文");
    QTest::newRow("950 big5") << 950 << QByteArray("\xa4\xa4\xa4\xe5") << QString::fromUtf8("中文");
    QTest::newRow("949 korean") << 949 << QByteArray("\xc7\xd1\xb1\xdb") << QString::fromUtf8("한글");
    QTest::newRow("949 extended hangul") << 949 << QByteArray("\x81\x41") << QString::fromUtf8("갂");
    QTest::newRow("1361 johab") << 1361 << QByteArray("\x88\x61") << QString::fromUtf8("가");
    QTest::newRow("10001 mac japanese") << 10001 << QByteArray("\x82\xa0") << QString::fromUtf8("あ");
    QTest::newRow("1251 single byte") << 1251 << QByteArray("\xcf\xf0|\xe8") << QString::fromUtf8("При");
    QTest::newRow("1255 letter not held back") << 1255 << QByteArray("\xe0|\xe1") << QString::fromUtf8("אב");
    QTest::newRow("1258 letter not held back") << 1258 << QByteArray("\xe2|a") << QString::fromUtf8("âa");
    QTest::newRow("unknown page") << 12345 << QByteArray("a\x80") << "a" + bad;
    QTest::newRow("utf-8 across calls") << 65001 << QByteArray("\xf0\x9f|\x98|\x80\xd0|\xb6")
                                        << QString::fromUtf8("😀ж");
    QTest::newRow("utf-8 overlong") << 65001 << QByteArray("\xc0\x80\xe0\x80\x80") << QString(3, QChar(0xFFFD));
    QTest::newRow("utf-8 surrogate") << 65001 << QByteArray("\xed\xa0\x80") << bad;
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
    for (const QByteArray& piece : pieces.split('|')) decoder.decode(std::string_view(piece.data(), piece.size()), put);
    decoder.end(put);
    QVERIFY(!decoder.pending());
    QCOMPARE(QString::fromStdU32String(out), expected);
  }

  // The decoder's own byte-at-a-time path and the table that the reader's fast path reads agree.
  void singleBytePagesDecodeByTable() {
    for (int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 437, 850, 866, 10000, 10007}) {
      rtf::CodePageDecoder decoder;
      decoder.select(codePage);
      QVERIFY2(decoder.singleByte() && decoder.upperHalf(), qPrintable(QString::number(codePage)));
      for (int b = 0x80; b < 0x100; ++b) {
        char32_t got = 0;
        const char byte = static_cast<char>(b);
        decoder.decode(std::string_view(&byte, 1), [&got](char32_t c) { got = c; });
        QCOMPARE(static_cast<uint>(got), static_cast<uint>(decoder.upperHalf()[b - 0x80]));
      }
    }
    rtf::CodePageDecoder decoder;
    for (int codePage : {932, 936, 949, 950, 65001}) {
      decoder.select(codePage);
      QVERIFY(!decoder.singleByte());
    }
  }
};

QTEST_APPLESS_MAIN(CodePageDecoderTest)
#include "CodePageDecoderTest.moc"
