#include <QTest>

#include "rtf/FormatWords.h"

using rtf::Action;
using rtf::FormatWords;

class FormatWordsTest : public QObject {
  Q_OBJECT
 private slots:
  // The reader asks isParagraphWord before it applies a word to a paragraph format that groups share: a word that
  // applyParagraph takes and the question leaves out is lost, one it names needlessly costs a copy.
  void paragraphWordsAreTheOnesApplied() {
    for (int n = 0; n <= static_cast<int>(Action::EndnoteNumbering); ++n) {
      const auto action = static_cast<Action>(n);
      rtf::ParagraphFormat paragraph;
      rtf::TabStop tab;
      QCOMPARE(FormatWords::applyParagraph(paragraph, tab, action, 1), FormatWords::isParagraphWord(action));
      QVERIFY(!(FormatWords::isCharacterWord(action) && FormatWords::isParagraphWord(action)));
    }
  }
};

QTEST_APPLESS_MAIN(FormatWordsTest)
#include "FormatWordsTest.moc"
