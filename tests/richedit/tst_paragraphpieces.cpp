#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <memory>

#include "richedit/OnDemandLayout.h"
#include "richedit/ParagraphPieces.h"

// A very long paragraph is laid out in pieces; wherever they are laid out, its lines, caret places and hit tests
// are those of Qt's layout of the whole paragraph, also after edits at its start, middle and end.
class ParagraphPiecesTest : public QObject {
  Q_OBJECT

 private slots:
  void breaksLinesAsQtDoes_data();
  void breaksLinesAsQtDoes();
  void farPiecesAreRefinedWhenReached();
  void manyEditsAndJumpsKeepQtLines();
  void paintsAsQtDoes_data();
  void paintsAsQtDoes();
};

namespace {

const QString kWords = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox. ");
constexpr double kWidth = 330;

using Builder = std::function<void(QTextCursor&)>;

void prose(QTextCursor& cursor) { cursor.insertText(kWords.repeated(900)); }

void formatsInside(QTextCursor& cursor) {
  for (int i = 0; i < 900; ++i) {
    QTextCharFormat format;
    if (i % 7 == 3) format.setFontWeight(QFont::Bold);
    if (i % 11 == 5) format.setFontPointSize(15);
    if (i % 13 == 8) format.setFontItalic(true);
    cursor.insertText(kWords, format);
  }
}

void justifiedAndIndented(QTextCursor& cursor) {
  QTextBlockFormat format;
  format.setAlignment(Qt::AlignJustify);
  format.setLeftMargin(12);
  format.setRightMargin(7.5);
  format.setTextIndent(20);
  format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  cursor.setBlockFormat(format);
  prose(cursor);
}

void unbrokenLetters(QTextCursor& cursor) { cursor.insertText(QString(70000, QLatin1Char('x'))); }

void betweenShortParagraphs(QTextCursor& cursor) {
  cursor.insertText(kWords + '\n' + kWords.repeated(900) + '\n' + kWords.repeated(2));
}

struct Paragraph {
  const char* name;
  Builder build;
  bool edited;
};
// Letters without a break are not edited: there, once a short line comes before the unbroken rest, Qt's layout
// gives the next line the height of a line that ran to the paragraph's end (20 px where its letters need 14).
const Paragraph kParagraphs[] = {
    {"prose", prose, true},
    {"formats inside", formatsInside, true},
    {"justified, indented, spaced", justifiedAndIndented, true},
    {"letters without a break", unbrokenLetters, false},
    {"between short paragraphs", betweenShortParagraphs, true},
};

// The same text under Qt's layout and under ours, at one width.
struct Pair {
  QTextDocument qt;
  std::unique_ptr<QTextDocument> ours;

  explicit Pair(const Builder& build) {
    QTextCursor cursor(&qt);
    build(cursor);
    ours.reset(qt.clone());
    OnDemandLayout::install(*ours);
    qt.setTextWidth(kWidth);
    ours->setTextWidth(kWidth);
  }
  OnDemandLayout* layout() const { return qobject_cast<OnDemandLayout*>(ours->documentLayout()); }
  const QTextBlock longBlock() const {
    for (QTextBlock block = ours->begin(); block.isValid(); block = block.next())
      if (ParagraphPieces::of(block) || layout()->inPieces(block)) return block;
    return {};
  }
  // The same edit on both.
  void edit(const std::function<void(QTextCursor&)>& change) {
    QTextCursor a(&qt), b(ours.get());
    change(a);
    change(b);
  }
};

// Walks every line of ours from the top, comparing each with Qt's line: its text, place, caret and hit test.
void compareAllLines(Pair& pair) {
  OnDemandLayout* layout = pair.layout();
  QAbstractTextDocumentLayout* qtLayout = pair.qt.documentLayout();
  qtLayout->documentSize();
  OnDemandLayout::Line line = layout->lineAt(0);
  int lines = 0;
  for (QTextBlock block = pair.qt.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* expected = block.layout();
    const QPointF origin = expected->position();
    for (int i = 0; i < expected->lineCount(); ++i, ++lines) {
      QVERIFY2(line.valid(), qPrintable(QStringLiteral("line %1").arg(lines)));
      const QTextLine want = expected->lineAt(i);
      const QTextLine got = line.line();
      const QString where = QStringLiteral("line %1 at %2").arg(lines).arg(block.position() + want.textStart());
      QVERIFY2(line.start() == block.position() + want.textStart(), qPrintable(where + QStringLiteral(": starts at %1").arg(line.start())));
      QCOMPARE(line.end(), block.position() + want.textStart() + want.textLength());
      QCOMPARE(line.layout->position() + got.position(), origin + want.position());
      QCOMPARE(got.naturalTextWidth(), want.naturalTextWidth());
      QVERIFY2(got.height() == want.height(), qPrintable(where + QStringLiteral(": height %1, not %2").arg(got.height()).arg(want.height())));
      const int middle = want.textStart() + want.textLength() / 2;
      const QPointF caret = origin + QPointF(want.cursorToX(middle), want.y());
      QCOMPARE(layout->caretRect(block.position() + middle).topLeft(), caret);
      const QPointF point = caret + QPointF(0.4, want.height() / 2);
      QCOMPARE(layout->hitTest(point, Qt::FuzzyHit), qtLayout->hitTest(point, Qt::FuzzyHit));
      line = layout->lineBelow(line);
    }
  }
  QVERIFY(!line.valid());
  QCOMPARE(layout->documentSize(), qtLayout->documentSize());
}

}  // namespace

void ParagraphPiecesTest::breaksLinesAsQtDoes_data() {
  QTest::addColumn<int>("paragraph");
  for (std::size_t i = 0; i < std::size(kParagraphs); ++i) QTest::newRow(kParagraphs[i].name) << static_cast<int>(i);
}

void ParagraphPiecesTest::breaksLinesAsQtDoes() {
  QFETCH(int, paragraph);
  Pair pair(kParagraphs[paragraph].build);
  const QTextBlock block = pair.longBlock();
  QVERIFY(block.isValid());
  compareAllLines(pair);
  QVERIFY(ParagraphPieces::of(block));
  QVERIFY(ParagraphPieces::of(block)->count() > 10);
  QCOMPARE(block.layout()->lineCount(), 0);  // the paragraph's own layout is left alone
  QVERIFY(ParagraphPieces::of(block)->exact());
  if (!kParagraphs[paragraph].edited) return;

  const int start = block.position();
  const int middle = start + block.length() / 2;
  const int end = start + block.length() - 1;
  // Typing at the start, the middle and the end; a stretch across pieces removed; a stretch made bold.
  pair.edit([&](QTextCursor& c) { c.setPosition(start + 1); c.insertText(QStringLiteral("typed ")); });
  compareAllLines(pair);
  pair.edit([&](QTextCursor& c) { c.setPosition(middle); c.insertText(QStringLiteral("inserted")); });
  compareAllLines(pair);
  pair.edit([&](QTextCursor& c) { c.setPosition(end); c.insertText(QStringLiteral(" end of it")); });
  compareAllLines(pair);
  pair.edit([&](QTextCursor& c) {
    c.setPosition(middle - 5000);
    c.setPosition(middle - 3000, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  });
  compareAllLines(pair);
  pair.edit([&](QTextCursor& c) {
    c.setPosition(middle - 2000);
    c.setPosition(middle + 2000, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(13);
    c.mergeCharFormat(bold);
  });
  compareAllLines(pair);
  QVERIFY(ParagraphPieces::of(pair.longBlock())->exact());
}

// Asked for the end first, the paragraph lays out its last piece from a line break near where it should begin;
// once the pieces above reach it, it is laid out again from where their lines end, and all is as Qt's.
void ParagraphPiecesTest::farPiecesAreRefinedWhenReached() {
  Pair pair(prose);
  OnDemandLayout* layout = pair.layout();
  const QTextBlock block = pair.longBlock();
  const int end = block.position() + block.length() - 1;
  const QRectF caret = layout->caretRect(end);
  QVERIFY(caret.isValid());
  ParagraphPieces* pieces = ParagraphPieces::of(block);
  QVERIFY(pieces->at(pieces->count() - 1).laidOut());
  QVERIFY(!pieces->at(pieces->count() / 2).laidOut());
  QVERIFY(!pieces->exact());
  const double estimated = layout->documentSize().height();
  const double exact = pair.qt.documentLayout()->documentSize().height();
  QVERIFY2(std::abs(estimated - exact) < exact * 0.2, qPrintable(QStringLiteral("%1 vs %2").arg(estimated).arg(exact)));
  // The caret at the end lies on the paragraph's last line: its bottom is the paragraph's estimated bottom.
  QCOMPARE(caret.bottom(), layout->blockBoundingRect(block).bottom());
  layout->caretRect(block.position() + block.length() / 2);
  compareAllLines(pair);
  QVERIFY(ParagraphPieces::of(block)->exact());
}

// Edits of every size anywhere, with jumps to far places between them (pieces laid out from a guessed start), from
// one seed: wherever the lines are walked, they are Qt's.
void ParagraphPiecesTest::manyEditsAndJumpsKeepQtLines() {
  Pair pair([](QTextCursor& cursor) { cursor.insertText(kWords + '\n' + kWords.repeated(1200) + '\n' + kWords); });
  QRandomGenerator random(17);
  for (int round = 0; round < 30; ++round) {
    const QTextBlock block = pair.longBlock();
    QVERIFY(block.isValid());
    const int start = block.position();
    const int length = block.length() - 1;
    const int at = start + static_cast<int>(random.bounded(length));
    switch (random.bounded(3)) {
      case 0: {
        const QString added = kWords.repeated(static_cast<int>(random.bounded(1, 80))).left(static_cast<int>(random.bounded(1, 6000)));
        pair.edit([&](QTextCursor& c) { c.setPosition(at); c.insertText(added); });
        break;
      }
      case 1: {
        // The paragraph stays long enough to be laid out in pieces.
        const int removed = std::min({static_cast<int>(random.bounded(1, 6000)), start + length - at, length - 70000});
        pair.edit([&](QTextCursor& c) { c.setPosition(at); c.setPosition(at + removed, QTextCursor::KeepAnchor); c.removeSelectedText(); });
        break;
      }
      default: {
        const int formatted = std::min(static_cast<int>(random.bounded(1, 3000)), start + length - at);
        QTextCharFormat format;
        format.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
        format.setFontPointSize(random.bounded(8, 16));
        pair.edit([&](QTextCursor& c) { c.setPosition(at); c.setPosition(at + formatted, QTextCursor::KeepAnchor); c.mergeCharFormat(format); });
      }
    }
    const QTextBlock edited = pair.longBlock();
    QVERIFY(edited.isValid());
    pair.layout()->caretRect(edited.position() + static_cast<int>(random.bounded(edited.length())));
    if (round % 6 == 5) {
      compareAllLines(pair);
      if (QTest::currentTestFailed()) QFAIL(qPrintable(QStringLiteral("after round %1").arg(round)));
    }
  }
}

void ParagraphPiecesTest::paintsAsQtDoes_data() {
  QTest::addColumn<int>("paragraph");
  QTest::addColumn<double>("where");  // the place painted, as a part of the paragraph's height
  QTest::newRow("formats inside, at a third") << 1 << 0.33;
  QTest::newRow("justified, near the end") << 2 << 0.97;
  QTest::newRow("between short paragraphs, at the start") << 4 << 0.0;
}

// The same screenful painted by Qt's layout and by ours, with a selection across pieces, the caret, and a
// background for the paragraph: the same pixels.
void ParagraphPiecesTest::paintsAsQtDoes() {
  QFETCH(int, paragraph);
  QFETCH(double, where);
  Pair pair(kParagraphs[paragraph].build);
  QTextBlockFormat shaded;
  shaded.setBackground(QColor(255, 240, 200));
  pair.edit([&](QTextCursor& c) {
    c.setPosition(pair.longBlock().position());
    c.mergeBlockFormat(shaded);
  });
  compareAllLines(pair);
  const QTextBlock block = pair.longBlock();
  const QRectF rect = pair.layout()->blockBoundingRect(block);
  const QRectF area(0, rect.top() + rect.height() * where, kWidth, 600);
  const int start = pair.layout()->hitTest(area.topLeft() + QPointF(40, 200), Qt::FuzzyHit);
  const auto paint = [&](QTextDocument& document) {
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area;
    context.cursorPosition = start + 300;
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = QTextCursor(&document);
    selection.cursor.setPosition(start);
    selection.cursor.setPosition(std::min(start + 5000, document.characterCount() - 1), QTextCursor::KeepAnchor);
    selection.format.setBackground(Qt::darkBlue);
    selection.format.setForeground(Qt::white);
    context.selections.append(selection);
    document.documentLayout()->draw(&painter, context);
    return image;
  };
  const QImage qt = paint(pair.qt);
  const QImage ours = paint(*pair.ours);
  QVERIFY(qt != QImage(qt.size(), qt.format()));
  QVERIFY2(ours == qt, "the same pixels");
}

QTEST_MAIN(ParagraphPiecesTest)
#include "tst_paragraphpieces.moc"
