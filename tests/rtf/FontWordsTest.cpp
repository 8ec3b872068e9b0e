/*
 * Checks that font numbers inside a piece of RTF can be changed without parsing it into a
 * document. `renumbered` walks the text and passes each font word's number to a callback, writing
 * back what the callback returns; here that is the number plus 10. The rows are mostly about text
 * that looks like a font word and must come through unchanged.
 */
#include <QTest>
#include <string>

#include "rtf/FontWords.h"

class FontWordsTest : public QObject {
  Q_OBJECT
 private slots:
  // Each font word's number becomes 10 more; a word without one names font 0. Nothing else changes.
  void renumbersOnlyFontWords_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");
    QTest::newRow("words") << R"({\header \pard\plain \f2\af3\fs20 text\pnf1 }\stshfdbch4\adeff0 )"
                           << R"({\header \pard\plain \f12\af13\fs20 text\pnf11 }\stshfdbch14\adeff10 )";
    // A plain literal, since a raw string would not turn \r\n into a real line end. The last word
    // stops at the end of the text with nothing after it.
    QTest::newRow("ended by brace, space, line end, end") << "{\\f1}{\\f2 x}{\\f3\r\n}\\f4"
                                                          << "{\\f11}{\\f12 x}{\\f13\r\n}\\f14";
    // The bare \f counts as 0 and gets a number written, \f10; -2 + 10 gives \f8.
    QTest::newRow("no number, negative") << R"({\f \f-2 x})" << R"({\f10 \f8 x})";
    // In \\f2 the first backslash escapes the second, so "f2" is text, and in \'f1 the digits are
    // a byte. The \f1 right after \'e9 is a real word.
    QTest::newRow("escaped bytes and backslashes are text")
        << R"({\*\fldinst SYMBOL 183 \\f "Symbol" \\f2}{\'af\'f1 caf\'e9\f1})"
        << R"({\*\fldinst SYMBOL 183 \\f "Symbol" \\f2}{\'af\'f1 caf\'e9\f11})";
    QTest::newRow("other words starting with f") << R"({\fs24\fi-360\fcs1\froman\f0})" << R"({\fs24\fi-360\fcs1\froman\f10})";
    // "f1" in the picture data has no backslash before it, so it is no word.
    QTest::newRow("hex picture data") << R"({\pict\pngblip 89504e47f1af})" << R"({\pict\pngblip 89504e47f1af})";
    QTest::newRow("a word in a list level") << R"({\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}\f3\fi-360})"
                                            << R"({\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}\f13\fi-360})";
  }
  void renumbersOnlyFontWords() {
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    const std::string out = rtf::FontWords::renumbered(rtf.toStdString(), [](int n) { return n + 10; });
    QCOMPARE(QString::fromStdString(out), expected);
  }
};

QTEST_APPLESS_MAIN(FontWordsTest)
#include "FontWordsTest.moc"
