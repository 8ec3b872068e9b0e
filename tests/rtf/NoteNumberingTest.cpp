/*
 * Checks the mark a note gets from its place in the count. The number is the start plus an index
 * that begins at 0, and the style turns it into digits, letters, roman numerals or signs. Numbers
 * a style cannot show are written in digits instead.
 */
#include <QTest>

#include "rtf/NoteNumbering.h"

using Style = rtf::NoteNumbering::Style;
// Needed for the style to be a column of the test rows.
Q_DECLARE_METATYPE(Style)

// The marks that the automatic numbering of notes gives, in each style the numbering words name.
class NoteNumberingTest : public QObject {
  Q_OBJECT

 private slots:
  void label_data() {
    QTest::addColumn<Style>("style");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("arabic, the first") << Style::Arabic << 1 << 0 << "1";
    QTest::newRow("arabic from a start") << Style::Arabic << 5 << 2 << "7";
    QTest::newRow("lower letters") << Style::LowerLetter << 1 << 1 << "b";
    // 1 + 26 is 27, one past z, so the first letter comes twice.
    QTest::newRow("letters past z double") << Style::LowerLetter << 1 << 26 << "aa";
    // 1 + 53 is 54, which is 2 * 26 + 2: the second letter, three times.
    QTest::newRow("upper letters past z") << Style::UpperLetter << 1 << 53 << "BBB";
    QTest::newRow("lower roman") << Style::LowerRoman << 1 << 3 << "iv";
    QTest::newRow("upper roman") << Style::UpperRoman << 1 << 1993 << "MCMXCIV";
    QTest::newRow("roman ends at 3999") << Style::UpperRoman << 3999 << 0 << "MMMCMXCIX";
    QTest::newRow("past roman, arabic") << Style::LowerRoman << 4000 << 0 << "4000";
    QTest::newRow("chicago") << Style::Chicago << 1 << 1 << QString::fromUtf8("†");
    // The signs are *, †, ‡ and §. The eighth note is the fourth sign on the second round, so it
    // is doubled.
    QTest::newRow("chicago doubles") << Style::Chicago << 1 << 7 << QString::fromUtf8("§§");
    QTest::newRow("a start of 0 has no letter") << Style::LowerLetter << 0 << 0 << "0";
    QTest::newRow("a negative start") << Style::Arabic << -2 << 1 << "-1";
    // The sum goes past the largest int, so it has to be formed in a wider type.
    QTest::newRow("no overflow") << Style::Arabic << 2147483647 << 1 << "2147483648";
  }
  void label() {
    QFETCH(Style, style);
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(QString, label);
    QCOMPARE(QString::fromStdString(rtf::NoteNumbering{start, style}.label(index)), label);
  }
};

QTEST_APPLESS_MAIN(NoteNumberingTest)
#include "NoteNumberingTest.moc"
