/*
 * Checks how bytes of legacy code pages become Unicode, how a font's charset number picks the code
 * page, and how characters go back to 1251 bytes. Qt Test runs `decodes` and `charsets` once for
 * each row that the slot with the `_data` suffix adds. Decoding takes two steps: `upperHalf` finds
 * the table of a page, and `decode` looks a byte up in it. The last test walks the 1251 table
 * itself, so encoder and decoder are held to the same data.
 */
#include <QTest>

#include "rtf/CodePage.h"

class CodePageTest : public QObject {
  Q_OBJECT
 private slots:
  void decodes_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("byte");
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("1251 capital a") << 1251 << 0xC0 << 0x0410u;
    QTest::newRow("1251 small ya") << 1251 << 0xFF << 0x044Fu;
    QTest::newRow("1251 io") << 1251 << 0xA8 << 0x0401u;
    // Byte 0x98 has no character in 1251, so it must come out as U+FFFD.
    QTest::newRow("1251 undefined") << 1251 << 0x98 << 0xFFFDu;
    QTest::newRow("1250 s caron") << 1250 << 0x9A << 0x0161u;
    QTest::newRow("1250 l stroke") << 1250 << 0xB3 << 0x0142u;
    QTest::newRow("1252 e acute") << 1252 << 0xE9 << 0x00E9u;
    QTest::newRow("1252 euro") << 1252 << 0x80 << 0x20ACu;
    QTest::newRow("1253 alpha") << 1253 << 0xE1 << 0x03B1u;
    QTest::newRow("1254 dotless i") << 1254 << 0xFD << 0x0131u;
    QTest::newRow("1257 a ogonek") << 1257 << 0xE0 << 0x0105u;
    QTest::newRow("866 capital a") << 866 << 0x80 << 0x0410u;
    QTest::newRow("866 small ya") << 866 << 0xEF << 0x044Fu;
    QTest::newRow("437 box drawing") << 437 << 0xC9 << 0x2554u;
    // Bytes below 0x80 are not in the upper half: 0x41 stays 0x41 whatever page is chosen.
    QTest::newRow("ascii under any page") << 1251 << 0x41 << 0x41u;
    QTest::newRow("1255 alef") << 1255 << 0xE0 << 0x05D0u;
    QTest::newRow("1256 alef") << 1256 << 0xC7 << 0x0627u;
    QTest::newRow("1258 a circumflex") << 1258 << 0xE2 << 0x00E2u;
    QTest::newRow("874 ko kai") << 874 << 0xA1 << 0x0E01u;
    QTest::newRow("850 e acute") << 850 << 0x82 << 0x00E9u;
    QTest::newRow("mac roman e acute") << 10000 << 0x8E << 0x00E9u;
    QTest::newRow("symbol bullet") << CodePage::kSymbol << 0xB7 << 0x2022u;
    QTest::newRow("mac cyrillic") << 10007 << 0x80 << 0x0410u;
    // One byte of a double-byte page is not decoded by itself, so 932 gives U+FFFD, the same
    // answer as a page number nobody knows.
    QTest::newRow("double-byte page has no single-byte half") << 932 << 0xB1 << 0xFFFDu;
    QTest::newRow("unknown page") << 12345 << 0x82 << 0xFFFDu;
  }
  void decodes() {
    QFETCH(int, codePage);
    QFETCH(int, byte);
    QFETCH(uint, codePoint);
    // Whatever `upperHalf` returns for an unsupported page goes straight into `decode`, which has
    // to answer it with U+FFFD.
    const char32_t got = rtf::CodePage::decode(rtf::CodePage::upperHalf(codePage), static_cast<unsigned char>(byte));
    QCOMPARE(static_cast<uint>(got), codePoint);
  }

  void charsets_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("codePage");
    QTest::newRow("ansi") << 0 << 1252;
    // Charset 1 hands back the second argument of `forCharset`. 7777 is no real page, so it can
    // only have come from there.
    QTest::newRow("default takes the document's") << 1 << 7777;
    QTest::newRow("symbol") << 2 << CodePage::kSymbol;
    QTest::newRow("greek") << 161 << 1253;
    QTest::newRow("turkish") << 162 << 1254;
    QTest::newRow("baltic") << 186 << 1257;
    QTest::newRow("russian") << 204 << 1251;
    QTest::newRow("eastern europe") << 238 << 1250;
    QTest::newRow("oem") << 255 << 437;
    QTest::newRow("hebrew") << 177 << 1255;
    QTest::newRow("arabic") << 178 << 1256;
    QTest::newRow("thai") << 222 << 874;
    QTest::newRow("mac") << 77 << 10000;
    QTest::newRow("shift-jis") << 128 << 932;
    QTest::newRow("korean") << 129 << 949;
    QTest::newRow("johab") << 130 << 1361;
    QTest::newRow("simplified chinese") << 134 << 936;
    QTest::newRow("traditional chinese") << 136 << 950;
    QTest::newRow("mac japanese") << 78 << 10001;
    QTest::newRow("mac cyrillic") << 89 << 10007;
  }
  void charsets() {
    QFETCH(int, charset);
    QFETCH(int, codePage);
    QCOMPARE(rtf::CodePage::forCharset(charset, 7777), codePage);
  }

  void encodes1251AsItDecodes() {
    const char16_t* half = rtf::CodePage::upperHalf(1251);
    for (int b = 0x80; b < 0x100; ++b) {
      // The table starts at byte 0x80, so byte 0xC0 is entry 0x40.
      const char32_t c = half[b - 0x80];
      // An undefined byte decodes to U+FFFD, which cannot lead back to that byte, so it is left
      // out of the round trip.
      if (c == 0xFFFD) continue;
      QCOMPARE(rtf::CodePage::encode1251(c), b);
    }
    QCOMPARE(rtf::CodePage::encode1251(U'z'), int('z'));
    // 0xE9 is a valid byte in 1251 but stands for another letter there. The encoder goes by
    // character and answers -1 for one the page lacks.
    QCOMPARE(rtf::CodePage::encode1251(0xE9), -1);
    QCOMPARE(rtf::CodePage::encode1251(0x1F600), -1);
  }

 private:
  using CodePage = rtf::CodePage;
};

QTEST_APPLESS_MAIN(CodePageTest)
#include "CodePageTest.moc"
