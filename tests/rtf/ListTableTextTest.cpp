// The entries of kept list tables and their numbers, as a paste into another document finds and changes them.
#include <QTest>
#include <string>

#include "rtf/ListTableText.h"

using rtf::ListTableText;

// Lets the enum be used as a column type in the rows below.
Q_DECLARE_METATYPE(ListTableText::Kind)

class ListTableTextTest : public QObject {
  Q_OBJECT
 private slots:
  void entriesAndTheirNumbers_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<ListTableText::Kind>("kind");
    QTest::addColumn<QString>("numbers");  // of each entry: its \listid, and for an override its \ls
    // \listtemplateid5 begins like \listid but is another word, so the whole word has to match.
    // The id comes after the inner groups, so the search must go past them.
    QTest::newRow("Word's list table") << QByteArray("{\\*\\listtable{\\list\\listtemplateid5\\listhybrid{\\listlevel"
                                                     "\\levelnfc0\\leveltemplateid7{\\leveltext\\'02\\'00.;}}\\listid21}"
                                                     "{\\list\\listsimple{\\listlevel{\\leveltext\\'01-;}}\\listid22}}")
                                       << ListTableText::Kind::Lists << "21 22";
    // The table is recognised without \* in front. Each pair is the \listid and the \ls, so 3/2 is
    // list 3 under number 2.
    QTest::newRow("LibreOffice's overrides, no star")
        << QByteArray("{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
                      "{\\listoverride\\listid3\\listoverridecount0\\ls2}}")
        << ListTableText::Kind::Overrides << "1/1 3/2";
    // \{ and \} are text and \'7d is the byte of a closing brace. Counting any of them as a brace
    // would end the entry too early.
    QTest::newRow("braces and bytes inside a name are no groups")
        << QByteArray("{\\*\\listtable{\\list{\\listname a\\}b\\{\\'7d;}\\listid4}{\\list\\listid5}}")
        << ListTableText::Kind::Lists << "4 5";
    // The 99 sits one group deeper and is passed over for -3. The second entry has a \listid only
    // inside a group, so it has none of its own and the answer is -1.
    QTest::newRow("a number of an inner group is not the entry's")
        << QByteArray("{\\*\\listtable{\\list{\\*\\listpicture{\\listid99}}\\listid-3}{\\list{\\listid8}}}")
        << ListTableText::Kind::Lists << "-3 -1";
    QTest::newRow("other groups are no entries")
        << QByteArray("{\\*\\listtable{\\*\\listpicture{\\pict\\pngblip 00}}{\\list\\listid2}}")
        << ListTableText::Kind::Lists << "2";
    // \listtables only begins like \listtable, so it is no list table at all.
    QTest::newRow("another group") << QByteArray("{\\*\\listtables{\\list\\listid2}}") << ListTableText::Kind::None << "";
  }
  void entriesAndTheirNumbers() {
    QFETCH(QByteArray, table);
    QFETCH(ListTableText::Kind, kind);
    QFETCH(QString, numbers);
    // The view points into the bytes of `table`, which therefore has to outlive the loop over the
    // entries.
    const std::string_view text(table.constData(), static_cast<std::size_t>(table.size()));
    QCOMPARE(ListTableText::kind(text), kind);
    // Only a real table has entries to go through.
    if (kind == ListTableText::Kind::None) return;
    QStringList found;
    for (const std::string_view entry : ListTableText::entries(text)) {
      QString number = QString::number(ListTableText::number(entry, "listid"));
      if (kind == ListTableText::Kind::Overrides) number += "/" + QString::number(ListTableText::number(entry, "ls"));
      found << number;
    }
    QCOMPARE(found.join(' '), numbers);
  }

  void numbersAreChangedInTheEntryOnly() {
    // The inner group has an \ls4 of its own, so a plain search for "\ls" would change the wrong
    // number.
    const std::string entry = "{\\listoverride\\listid21{\\lfolevel\\ls4}\\listoverridecount0\\ls1}";
    QCOMPARE(ListTableText::withNumber(entry, "ls", 12), "{\\listoverride\\listid21{\\lfolevel\\ls4}\\listoverridecount0\\ls12}");
    // The sign is written with the number, and the new text may be longer or shorter than the old.
    QCOMPARE(ListTableText::withNumber(entry, "listid", -1), "{\\listoverride\\listid-1{\\lfolevel\\ls4}\\listoverridecount0\\ls1}");
    QCOMPARE(ListTableText::withNumber(entry, "listsimple", 1), entry);  // no such word: as it was
  }

  void entriesComeAfterATablesOwn() {
    // With no table yet, a new one is made around the entry, with the star and the word that fit
    // the kind.
    QCOMPARE(ListTableText::withEntries("", ListTableText::Kind::Overrides, {"{\\listoverride\\listid2\\ls3}"}),
             "{\\*\\listoverridetable{\\listoverride\\listid2\\ls3}}");
    // New entries go in before the closing brace of the table, in the order given, so those
    // already there keep their places.
    const std::string table = ListTableText::withEntries("{\\*\\listtable{\\list\\listid1}}", ListTableText::Kind::Lists,
                                                         {"{\\list\\listid2}", "{\\list\\listid3}"});
    QCOMPARE(table, "{\\*\\listtable{\\list\\listid1}{\\list\\listid2}{\\list\\listid3}}");
    // Reading the result back shows that the braces still balance and each entry is found.
    QCOMPARE(ListTableText::entries(table).size(), std::size_t(3));
  }
};

QTEST_APPLESS_MAIN(ListTableTextTest)
#include "ListTableTextTest.moc"
