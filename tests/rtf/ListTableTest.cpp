/*
 * Checks the labels that numbered lists put in front of paragraphs. A table is filled in the order
 * the reader meets the words: a list, its levels, its id, then an override that ties a number to
 * that id. `nextLabel` takes the override's number and a level, counts that level up and returns
 * the finished label with a tab. Because each call moves the counters, every test builds its own
 * table.
 */
#include <QTest>
#include <string>

#include "rtf/ListTable.h"

namespace {

// One list, number 1, whose level 0 has `format` and `start` and shows "<number>." and whose level 1 shows
// "<level 0>.<level 1>".
rtf::ListTable table(int format, int start) {
  // The setters name no list or level, so each acts on the one begun last; the order of these
  // calls matters.
  rtf::ListTable lists;
  lists.beginList();
  lists.beginLevel();
  lists.setLevelFormat(format);
  lists.setLevelStart(start);
  // The first value is the length of the text, and one below 9 stands for the number of that
  // level: {2, 0, '.'} shows the level 0 number and a dot.
  for (char32_t c : std::u32string{2, 0, U'.'}) lists.appendLevelText(c);
  // This level gets no format and no start, and the tests rely on it counting in decimal from 1.
  lists.beginLevel();
  for (char32_t c : std::u32string{3, 0, U'.', 1}) lists.appendLevelText(c);
  // The id 7 differs from the override number 1 on purpose: a lookup that mixes up the two finds
  // nothing.
  lists.setListId(7);
  lists.beginOverride();
  lists.setOverrideListId(7);
  lists.setOverrideNumber(1);
  return lists;
}

}  // namespace

class ListTableTest : public QObject {
  Q_OBJECT
 private slots:
  void numbers_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("labels");
    QTest::newRow("decimal") << 0 << 1 << QString("1. 2. 3. 4.");
    QTest::newRow("decimal from 9") << 0 << 9 << QString("9. 10. 11. 12.");
    QTest::newRow("upper roman") << 1 << 1 << QString("I. II. III. IV.");
    QTest::newRow("lower roman from 8") << 2 << 8 << QString("viii. ix. x. xi.");
    // Past Z the letter is repeated, not counted on like spreadsheet columns: 27 is AA and 28 is
    // BB.
    QTest::newRow("upper letter from 25") << 3 << 25 << QString("Y. Z. AA. BB.");
    QTest::newRow("lower letter") << 4 << 1 << QString("a. b. c. d.");
    QTest::newRow("leading zero") << 22 << 9 << QString("09. 10. 11. 12.");
    // The place of the number stays empty, and only the dot of the level text is left.
    QTest::newRow("bullet has no number") << 23 << 1 << QString(". . . .");
  }
  void numbers() {
    QFETCH(int, format);
    QFETCH(int, start);
    QFETCH(QString, labels);
    rtf::ListTable lists = table(format, start);
    QStringList got;
    for (int i = 0; i < 4; ++i) {
      const std::string label = lists.nextLabel(1, 0);
      QVERIFY(label.ends_with('\t'));
      got << QString::fromStdString(label.substr(0, label.size() - 1));
    }
    QCOMPARE(got.join(' '), labels);
  }

  void deeperLevelsRestartAfterAShallowerItem() {
    rtf::ListTable lists = table(0, 1);
    QStringList got;
    // The second item of level 0 clears the counter of level 1, so the last label is 2.1 and not
    // 2.3.
    for (int level : {0, 1, 1, 0, 1}) got << QString::fromStdString(lists.nextLabel(1, level)).trimmed();
    QCOMPARE(got.join(' '), QString("1. 1.1 1.2 2. 2.1"));
  }

  // A list or level that does not exist gives an empty string, without even the tab, and a
  // negative level must not be used as an index.
  void unknownListsAndLevelsHaveNoLabel() {
    rtf::ListTable lists = table(0, 1);
    QCOMPARE(lists.nextLabel(2, 0), std::string());
    QCOMPARE(lists.nextLabel(1, 5), std::string());
    QCOMPARE(lists.nextLabel(1, -1), std::string());
    QCOMPARE(rtf::ListTable().nextLabel(1, 0), std::string());
  }

  void symbolFontBulletsBecomeUnicode() {
    rtf::ListTable lists;
    lists.beginList();
    lists.beginLevel();
    lists.setLevelFormat(23);
    lists.appendLevelText(1);
    // Symbol fonts place their characters at 0xF000 plus the byte, so 0xF0B7 is byte 0xB7, the
    // bullet, and comes out as U+2022.
    lists.appendLevelText(0xF0B7);
    lists.setListId(1);
    lists.beginOverride();
    lists.setOverrideListId(1);
    lists.setOverrideNumber(4);
    QCOMPARE(QString::fromStdString(lists.nextLabel(4, 0)), QString::fromUtf8("•\t"));
  }
};

QTEST_APPLESS_MAIN(ListTableTest)
#include "ListTableTest.moc"
