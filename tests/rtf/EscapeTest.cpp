#include <QTest>

#include "rtf/Escape.h"

class EscapeTest : public QObject {
  Q_OBJECT
 private slots:
  void escapes_data() {
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("letter") << 0x41u << QByteArray("A");
    QTest::newRow("space") << 0x20u << QByteArray(" ");
    QTest::newRow("tilde") << 0x7Eu << QByteArray("~");
    QTest::newRow("backslash") << 0x5Cu << QByteArray("\\\\");
    QTest::newRow("open brace") << 0x7Bu << QByteArray("\\{");
    QTest::newRow("close brace") << 0x7Du << QByteArray("\\}");
    // The space belongs to the control word: it ends the word, so letters that follow cannot
    // become part of it, and a reader does not show it.
    QTest::newRow("tab") << 0x09u << QByteArray("\\tab ");
    QTest::newRow("line feed") << 0x0Au << QByteArray("\\line ");
    QTest::newRow("line separator") << 0x2028u << QByteArray("\\line ");
    // A carriage return writes nothing, so a CR LF pair gives one \line and not two.
    QTest::newRow("carriage return") << 0x0Du << QByteArray("");
    QTest::newRow("control character") << 0x01u << QByteArray("\\'01");
    QTest::newRow("delete") << 0x7Fu << QByteArray("\\'7f");
    QTest::newRow("cyrillic capital a") << 0x0410u << QByteArray("\\'c0");
    QTest::newRow("cyrillic small ya") << 0x044Fu << QByteArray("\\'ff");
    QTest::newRow("cyrillic capital io") << 0x0401u << QByteArray("\\'a8");
    QTest::newRow("ukrainian ghe") << 0x0490u << QByteArray("\\'a5");
    QTest::newRow("em dash in 1251") << 0x2014u << QByteArray("\\'97");
    QTest::newRow("numero sign") << 0x2116u << QByteArray("\\'b9");
    QTest::newRow("euro sign") << 0x20ACu << QByteArray("\\'88");
    QTest::newRow("no-break space") << 0xA0u << QByteArray("\\'a0");
    QTest::newRow("latin e acute, not in 1251") << 0xE9u << QByteArray("\\u233?");
    QTest::newRow("cjk, above 32767") << 0x4E2Du << QByteArray("\\u20013?");
    QTest::newRow("largest positive") << 0x7FFFu << QByteArray("\\u32767?");
    QTest::newRow("first negative") << 0x8000u << QByteArray("\\u-32768?");
    QTest::newRow("replacement character") << 0xFFFDu << QByteArray("\\u-3?");
    // 0x1F600 splits into the surrogates 0xD83D and 0xDE00. 55357 - 65536 is -10179 and 56832 -
    // 65536 is -8704, each with its own fallback.
    QTest::newRow("supplementary, surrogate pair") << 0x1F600u << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("last code point") << 0x10FFFFu << QByteArray("\\u-9217?\\u-8193?");
    // Half a pair is no character, so U+FFFD is written in its place: 65533 - 65536 is -3.
    QTest::newRow("lone surrogate") << 0xD800u << QByteArray("\\u-3?");
    QTest::newRow("beyond unicode") << 0x110000u << QByteArray("\\u-3?");
  }
  void escapes() {
    QFETCH(uint, codePoint);
    QFETCH(QByteArray, rtf);
    // The leading "x" shows that the function appends and keeps what is there; for the carriage
    // return it is all that remains.
    std::string out = "x";
    rtf::appendEscaped(out, static_cast<char32_t>(codePoint));
    QCOMPARE(QByteArray::fromStdString(out), "x" + rtf);
  }
};

QTEST_APPLESS_MAIN(EscapeTest)
#include "EscapeTest.moc"
