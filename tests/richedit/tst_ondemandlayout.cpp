/*
 * Sets the on-demand layout beside Qt's own, and bounds how much of a long document it lays out.
 * Builders make small documents for exact comparison block by block; large() makes long ones,
 * which Shown puts into a real editor. From there tests drive the editor with keys, clicks and
 * scrolling, paint, and check that the caret's place leads back to its position. Heights may be
 * estimates until each block has been laid out, so tests compare them exactly with Qt's after
 * walking or paging through the whole document.
 */
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QtTest>
#include <memory>

#include "richedit/OnDemandLayout.h"
#include "richedit/ParagraphPieces.h"
#include "richedit/RichEditWidget.h"
#include "richedit/RichEditStream.h"
#include "richedit/TextObjects.h"

// The layout that lays out only what shows: where it has laid out, it agrees with Qt's layout to the 64th of a
// pixel; where it has not, caret, hit-testing, selection, scrolling and typing still work.
class OnDemandLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void laysOutAsQtDoes_data();
  void laysOutAsQtDoes();
  void showingLaysOutOnlyWhatShows();
  void caretAndHitTestAgree_data();
  void caretAndHitTestAgree();
  void pagingToTheEndGivesTheExactHeight();
  void aLongDocumentIsEstimatedInSteps();
  void aLongDocumentLaidOutBeforeItsEstimatesIsExact();
  void editsThatJoinAndSplitParagraphs();
  void typingInALongParagraph();
  void selectionAcrossBlocksNotLaidOut();
  void framesAreLeftToQtLayout();
};

namespace {

using Builder = void (*)(QTextCursor&);

// Has 79 characters, Cyrillic and Latin mixed, and ends in a space, so repeats can break between
// copies.
const QString kWords = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox. ");

void plainLines(QTextCursor& cursor) {
  for (int i = 0; i < 40; ++i) cursor.insertText(QStringLiteral("Line %1\n").arg(i));
}

void wrappedProse(QTextCursor& cursor) {
  // The repeats run from 0 to 6, so paragraphs of a few letters stand between ones that wrap over
  // several lines.
  for (int i = 0; i < 30; ++i) cursor.insertText(kWords.repeated(i % 7) + QStringLiteral("end %1\n").arg(i));
}

void marginsAndLineHeights(QTextCursor& cursor) {
  // Paired by index with the values below: 150 is a percentage, 30 and 25 are heights, 3.5 is
  // extra distance, and the 0 for single height goes unused.
  const int types[] = {QTextBlockFormat::SingleHeight, QTextBlockFormat::ProportionalHeight,
                       QTextBlockFormat::FixedHeight, QTextBlockFormat::MinimumHeight,
                       QTextBlockFormat::LineDistanceHeight};
  const double values[] = {0, 150, 30, 25, 3.5};
  for (int i = 0; i < 15; ++i) {
    QTextBlockFormat format;
    // Top margins grow while bottom margins shrink, so either one is the larger somewhere. Before
    // paragraph 5 the bottom margin wins with 9.9 against 8.5; before paragraph 6 the top margin
    // does with 10.2 against 9.0.
    format.setTopMargin(i * 1.7);
    format.setBottomMargin((15 - i) * 0.9);
    format.setLineHeight(values[i % 5], types[i % 5]);
    format.setLeftMargin(i % 3 * 10.5);
    format.setTextIndent(i % 4 * 6.0);
    // A new document already has one block. The first format is set on it; inserting for that one
    // too would leave an empty paragraph at the top.
    if (i > 0) cursor.insertBlock(format);
    else cursor.setBlockFormat(format);
    cursor.insertText(kWords.repeated(i % 3 + 1));
  }
}

void listsAndIndents(QTextCursor& cursor) {
  const QTextListFormat::Style styles[] = {QTextListFormat::ListDecimal, QTextListFormat::ListDisc,
                                           QTextListFormat::ListUpperRoman};
  for (int list = 0; list < 3; ++list) {
    QTextListFormat format;
    format.setStyle(styles[list]);
    format.setIndent(list + 1);
    // insertList() starts a new block and makes it the first item, which is why the loop below
    // inserts a block from the second item on.
    cursor.insertList(format);
    for (int item = 0; item < 4; ++item) {
      if (item > 0) cursor.insertBlock();
      cursor.insertText(kWords.repeated(item + 1));
    }
    QTextBlockFormat indented;
    indented.setIndent(2);
    // Giving the new block a format that names no list takes it out of the list; a plain
    // insertBlock() would make it another item.
    cursor.insertBlock(indented);
    cursor.insertText(kWords);
  }
}

void mixedFonts(QTextCursor& cursor) {
  for (int i = 0; i < 20; ++i) {
    QTextCharFormat format;
    // Sizes run from 6 to 34.5 points, and four of them share a paragraph with default text
    // between, so lines mix different ascents and descents.
    format.setFontPointSize(6 + i * 1.5);
    format.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
    format.setFontItalic(i % 3 == 0);
    cursor.insertText(kWords, format);
    cursor.insertText(QStringLiteral("small "), QTextCharFormat());
    if (i % 4 == 3) cursor.insertBlock();
  }
}

void pictures(QTextCursor& cursor) {
  QImage image(40, 90, QImage::Format_RGB32);
  image.fill(Qt::red);
  cursor.document()->addResource(QTextDocument::ImageResource, QUrl("picture"), image);
  // Three ways to size a picture: its own 40 by 90, a width alone, and both width and height. Each
  // leads to a different line height.
  QTextImageFormat own;
  own.setName("picture");
  QTextImageFormat wide = own;
  wide.setWidth(80);
  QTextImageFormat sized = own;
  sized.setWidth(15);
  sized.setHeight(25);
  cursor.insertText(QStringLiteral("before "));
  cursor.insertImage(own);
  cursor.insertText(QStringLiteral(" between "));
  cursor.insertImage(wide);
  cursor.insertBlock();
  cursor.insertImage(sized);
  cursor.insertText(kWords);
}

void hiddenText(QTextCursor& cursor) {
  for (int i = 0; i < 10; ++i) {
    cursor.insertText(kWords);
    // A single object character carries 237 characters of hidden text in its format. Both layouts
    // must agree on the room it takes, or the words after it would wrap differently.
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), TextObjects::hidden(kWords.repeated(3), {}));
    cursor.insertText(QStringLiteral("shown\n"));
  }
}

void emptyParagraphs(QTextCursor& cursor) { cursor.insertText(QString("\n\n\nword\n\n").repeated(5)); }

// Tests pass the index into this table through their data column; a new builder added here becomes
// a new row by itself.
const std::pair<const char*, Builder> kDocuments[] = {
    {"plain lines", plainLines},          {"wrapped prose", wrappedProse}, {"margins and line heights", marginsAndLineHeights},
    {"lists and indents", listsAndIndents}, {"mixed fonts", mixedFonts},   {"pictures", pictures},
    {"hidden text", hiddenText},          {"empty paragraphs", emptyParagraphs},
};

std::unique_ptr<QTextDocument> build(Builder builder) {
  auto document = std::make_unique<QTextDocument>();
  QTextCursor cursor(document.get());
  builder(cursor);
  return document;
}

// `count` paragraphs of different lengths, some wrapping over several lines.
std::unique_ptr<QTextDocument> large(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QStringLiteral("Paragraph %1 ").arg(i) + kWords.repeated(i % 5) + '\n';
  // Drops the last line break, which would add an empty paragraph: the block count then equals
  // `count`, and tests rely on that in their sums.
  text.chop(1);
  auto document = std::make_unique<QTextDocument>();
  QTextCursor(document.get()).insertText(text);
  return document;
}

// An editor showing `document` through the on-demand layout, and the same text under Qt's own layout.
struct Shown {
  RichEditWidget edit;
  std::unique_ptr<QTextDocument> reference;

  explicit Shown(std::unique_ptr<QTextDocument> document) {
    // The clone has to be taken first, because the next line moves the document into the editor
    // and leaves the pointer empty.
    reference.reset(document->clone());
    RichEditStream::ReplaceDocument(edit, std::move(document));
    edit.resize(420, 300);
    edit.show();
  }
  // Null when the document is under another layout, as once it holds a table; tests of plain text
  // can use the result directly.
  OnDemandLayout* layout() const { return qobject_cast<OnDemandLayout*>(edit.document()->documentLayout()); }
  // The height Qt's layout gives the text the editor holds now, at the editor's width.
  double exactHeight() {
    // Cloned anew at each call so that it follows edits. Font and page size are set to the
    // editor's because both decide where lines break. Asking for the size lays out the whole text,
    // which is slow for long documents.
    reference.reset(edit.document()->clone());
    reference->setDefaultFont(edit.document()->defaultFont());
    reference->setPageSize(edit.document()->pageSize());
    return reference->documentLayout()->documentSize().height();
  }
  void paint() { edit.viewport()->repaint(); }
  // The caret as this layout places it, in the view.
  QRect caretRect() const {
    // The layout answers in document coordinates, so the scroll offsets are taken off below; the
    // editor's own cursorRect() is already in the view and is returned unshifted.
    const QRectF rect = layout() ? layout()->caretRect(edit.textCursor().position()) : QRectF(edit.cursorRect());
    if (!layout()) return rect.toRect();
    return rect.translated(-edit.horizontalScrollBar()->value(), -edit.verticalScrollBar()->value()).toRect();
  }
  // Goes from position to caret rectangle and back through hit-testing, which finds a disagreement
  // between the two. The caret has to be in view first, as the viewport can hit-test sensibly only
  // what it shows. A failure here marks the test failed without stopping it.
  void checkCaretRoundTrip() const {
    const QRect caret = caretRect();
    QVERIFY2(edit.viewport()->rect().contains(caret.center()), qPrintable(QStringLiteral("the caret shows: %1,%2 at %3").arg(caret.x()).arg(caret.y()).arg(edit.textCursor().position())));
    QCOMPARE(edit.cursorForPosition(caret.center()).position(), edit.textCursor().position());
  }
};

}  // namespace

void OnDemandLayoutTest::laysOutAsQtDoes_data() {
  QTest::addColumn<int>("document");
  for (std::size_t i = 0; i < std::size(kDocuments); ++i) QTest::newRow(kDocuments[i].first) << static_cast<int>(i);
}

void OnDemandLayoutTest::laysOutAsQtDoes() {
  QFETCH(int, document);
  std::unique_ptr<QTextDocument> qt = build(kDocuments[document].second);
  std::unique_ptr<QTextDocument> ours(qt->clone());
  // Installed on the clone alone, so the original stays under Qt's layout for the comparison.
  OnDemandLayout::install(*ours);
  QVERIFY(qobject_cast<OnDemandLayout*>(ours->documentLayout()));
  qt->setTextWidth(330);
  ours->setTextWidth(330);
  QAbstractTextDocumentLayout* qtLayout = qt->documentLayout();
  QAbstractTextDocumentLayout* layout = ours->documentLayout();
  for (QTextBlock a = qt->begin(), b = ours->begin(); a.isValid(); a = a.next(), b = b.next()) {
    const QRectF expected = qtLayout->blockBoundingRect(a);
    // Asking for the rectangle is also what makes each layout lay out the block; the line counts
    // and lines read after it depend on that.
    QCOMPARE(layout->blockBoundingRect(b), expected);
    QCOMPARE(b.layout()->lineCount(), a.layout()->lineCount());
    for (int i = 0; i < a.layout()->lineCount(); ++i) {
      const QTextLine line = a.layout()->lineAt(i);
      // Half-way along the text and half-way up the line, so a tiny difference at a line's edge
      // cannot tip the hit into a neighbouring line.
      const QPointF inside = expected.topLeft() + line.position() + QPointF(line.naturalTextWidth() / 2, line.height() / 2);
      QCOMPARE(layout->hitTest(inside, Qt::FuzzyHit), qtLayout->hitTest(inside, Qt::FuzzyHit));
    }
  }
  // Compared last, once each block has been laid out and no estimate is left in the height.
  QCOMPARE(layout->documentSize(), qtLayout->documentSize());
}

void OnDemandLayoutTest::showingLaysOutOnlyWhatShows() {
  Shown shown(large(20000));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  shown.paint();
  QVERIFY(shown.layout());
  // Some margin over what fits into 300 pixels, yet a hundredth of the 20000 paragraphs: laying
  // out the whole document would fail by far.
  QVERIFY2(shown.layout()->laidOutBlocks() < 200, qPrintable(QString::number(shown.layout()->laidOutBlocks())));
  // The estimate is near enough for the scroll bar to tell where one is.
  const double estimated = shown.layout()->documentSize().height();
  const double exact = shown.exactHeight();
  // For an exact height of 500000, estimates between 400000 and 600000 pass.
  QVERIFY2(std::abs(estimated - exact) < exact * 0.2, qPrintable(QStringLiteral("%1 vs %2").arg(estimated).arg(exact)));
  // The scroll bar may follow later through the event loop, so its range is waited for.
  QTRY_COMPARE(shown.edit.verticalScrollBar()->maximum(),
               qRound(shown.layout()->documentSize().height()) - shown.edit.viewport()->height());
}

void OnDemandLayoutTest::caretAndHitTestAgree_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("start") << "start";
  QTest::newRow("middle") << "middle";
  QTest::newRow("end by Ctrl+End") << "end";
}

void OnDemandLayoutTest::caretAndHitTestAgree() {
  QFETCH(QString, where);
  Shown shown(large(20000));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  QTextDocument* document = shown.edit.document();
  int expected = 0;
  if (where == "middle") {
    // Five characters into the paragraph, so that the caret is inside a word and not at a block's
    // edge.
    expected = document->findBlockByNumber(10000).position() + 5;
    QTextCursor cursor(document);
    cursor.setPosition(expected);
    shown.edit.setTextCursor(cursor);
  } else if (where == "end") {
    // The character count includes the final paragraph separator, and the last caret position is
    // before it.
    expected = document->characterCount() - 1;
    QTest::keyClick(&shown.edit, Qt::Key_End, Qt::ControlModifier);
  }
  shown.paint();
  QCOMPARE(shown.edit.textCursor().position(), expected);
  shown.checkCaretRoundTrip();
  QVERIFY2(shown.layout()->laidOutBlocks() < 400, qPrintable(QString::number(shown.layout()->laidOutBlocks())));
  // One line down and back by keys, through blocks laid out only then.
  QTest::keyClick(&shown.edit, where == "end" ? Qt::Key_Up : Qt::Key_Down);
  QTest::keyClick(&shown.edit, where == "end" ? Qt::Key_Down : Qt::Key_Up);
  shown.paint();
  shown.checkCaretRoundTrip();
  // Only the paragraph is compared; the way down and up need not return to the same column.
  QCOMPARE(shown.edit.textCursor().block().blockNumber(), document->findBlock(expected).blockNumber());
}

void OnDemandLayoutTest::pagingToTheEndGivesTheExactHeight() {
  Shown shown(large(3000));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  // Page Down moves by a page until the last line, then no more.
  int pages = 0;
  // Ends when a Page Down leaves the caret where it was. Starting from -1, which is no valid
  // position, makes sure of at least one round.
  for (int before = -1; shown.edit.textCursor().position() != before; ++pages) {
    before = shown.edit.textCursor().position();
    QTest::keyClick(&shown.edit, Qt::Key_PageDown);
    shown.paint();
    shown.checkCaretRoundTrip();
  }
  const QTextBlock last = shown.edit.document()->lastBlock();
  QCOMPARE(shown.edit.textCursor().block(), last);
  QVERIFY(pages > 100);
  // Paging stops in the last paragraph but not necessarily at its last character, which this key
  // reaches.
  QTest::keyClick(&shown.edit, Qt::Key_End, Qt::ControlModifier);
  shown.paint();
  QCOMPARE(shown.edit.textCursor().position(), shown.edit.document()->characterCount() - 1);
  shown.checkCaretRoundTrip();
  // Paging has passed through the whole text by now. With no estimates left, the height can be
  // held to Qt's exactly, not just nearly.
  QCOMPARE(shown.layout()->laidOutBlocks(), shown.edit.document()->blockCount());
  QCOMPARE(shown.layout()->documentSize().height(), shown.exactHeight());
  QTRY_COMPARE(shown.edit.verticalScrollBar()->maximum(),
               qRound(shown.exactHeight()) - shown.edit.viewport()->height());
}

// A long document is estimated a step at a time once shown; paragraphs added and removed meanwhile, before and
// after the step reached, leave none of them without its estimate (a stand-in is as high as the average): the
// document is as high as when the same edits come after.
void OnDemandLayoutTest::aLongDocumentIsEstimatedInSteps() {
  // Adds two paragraphs near the start through its two line breaks, then removes 300 far down and
  // 1000 near the start. Block numbers are looked up again after each change, since the insertion
  // shifts what comes after it.
  auto edit = [](QTextDocument& document) {
    QTextCursor before(document.findBlockByNumber(2000));
    before.insertText(QStringLiteral("new\nnew ") + kWords.repeated(3) + '\n');
    QTextCursor after(document.findBlockByNumber(50000));
    after.setPosition(document.findBlockByNumber(50300).position(), QTextCursor::KeepAnchor);
    after.removeSelectedText();
    QTextCursor early(document.findBlockByNumber(3000));
    early.setPosition(document.findBlockByNumber(4000).position(), QTextCursor::KeepAnchor);
    early.removeSelectedText();
    QCOMPARE(document.blockCount(), 60000 + 2 - 300 - 1000);
  };
  Shown shown(large(60000));
  // Nothing has run the event loop since the document was set, so estimating is still under way
  // and the edits fall into the middle of it.
  QVERIFY(shown.layout()->settling());
  edit(*shown.edit.document());
  QVERIFY(shown.layout()->settling());
  // The wait runs the event loop, in which the remaining steps are done.
  QTRY_VERIFY(!shown.layout()->settling());
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  shown.paint();
  Shown settled(large(60000));
  // The second editor finishes its estimates first and gets the same edits afterwards. Both are
  // shown and painted alike, so any difference in height would come from when the edits arrived.
  QTRY_VERIFY(!settled.layout()->settling());
  edit(*settled.edit.document());
  QVERIFY(QTest::qWaitForWindowExposed(&settled.edit));
  settled.paint();
  QCOMPARE(shown.layout()->documentSize().height(), settled.layout()->documentSize().height());
}

// Blocks asked for before their estimate came are laid out as under Qt's layout, and stay so.
void OnDemandLayoutTest::aLongDocumentLaidOutBeforeItsEstimatesIsExact() {
  Shown shown(large(40000));
  QVERIFY(shown.layout()->settling());
  QTextDocument* document = shown.edit.document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    shown.layout()->blockBoundingRect(block);
  QTRY_VERIFY(!shown.layout()->settling());  // and the steps leave them so
  // An estimating step that overwrote an exact block would lower this count or shift the height
  // below.
  QCOMPARE(shown.layout()->laidOutBlocks(), document->blockCount());
  QCOMPARE(shown.layout()->documentSize().height(), shown.exactHeight());
}

void OnDemandLayoutTest::editsThatJoinAndSplitParagraphs() {
  Shown shown(large(3000));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  QTextDocument* document = shown.edit.document();
  QTextCursor cursor(document->findBlockByNumber(1500));
  // The caret goes from the paragraph's start to the end of the word "Paragraph", so Return splits
  // the text and does not merely add empty lines above it.
  cursor.movePosition(QTextCursor::EndOfWord);
  shown.edit.setTextCursor(cursor);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&shown.edit, Qt::Key_Return);
  QTest::keyClick(&shown.edit, Qt::Key_Backspace);
  // Three splits and one join make 3000 into 3002.
  QCOMPARE(document->blockCount(), 3002);
  shown.checkCaretRoundTrip();
  // A selection over ten paragraphs, some never shown, typed over.
  cursor = shown.edit.textCursor();
  cursor.setPosition(document->findBlockByNumber(1490).position() + 4);
  // The selection runs from inside block 1490 to inside block 1520. Typing over it joins the two
  // and takes out 30 blocks: 3002 becomes 2972, with "Para" from the first, then "joined", then
  // the rest of the last.
  cursor.setPosition(document->findBlockByNumber(1520).position() + 2, QTextCursor::KeepAnchor);
  shown.edit.setTextCursor(cursor);
  QTest::keyClicks(&shown.edit, "joined");
  QCOMPARE(document->blockCount(), 2972);
  shown.paint();
  shown.checkCaretRoundTrip();
  QVERIFY(document->findBlockByNumber(1490).text().contains("joined"));
  QTest::keyClick(&shown.edit, Qt::Key_End, Qt::ControlModifier);  // the end is where it belongs
  shown.paint();
  shown.checkCaretRoundTrip();
  // Laid out from the top to the end, the heights are Qt's.
  QTest::keyClick(&shown.edit, Qt::Key_Home, Qt::ControlModifier);
  // Pages on until the caret stops moving, which visits the joined paragraph and the unshown ones
  // round it.
  for (int before = -1; shown.edit.textCursor().position() != before;) {
    before = shown.edit.textCursor().position();
    QTest::keyClick(&shown.edit, Qt::Key_PageDown);
  }
  QCOMPARE(shown.layout()->laidOutBlocks(), document->blockCount());
  QCOMPARE(shown.layout()->documentSize().height(), shown.exactHeight());
  QTest::keyClick(&shown.edit, Qt::Key_Z, Qt::ControlModifier);
  shown.paint();
  // One undo takes back the typed word together with the removal under it, so all 30 paragraphs
  // return at once and the layout must take them in.
  QCOMPARE(document->blockCount(), 3002);
  shown.checkCaretRoundTrip();
}

void OnDemandLayoutTest::typingInALongParagraph() {
  const QString paragraph = kWords.repeated(4000);  // one block of 316 000 characters, some 5 000 lines here
  auto document = std::make_unique<QTextDocument>();
  QTextCursor(document.get()).insertText(paragraph);
  document->setUndoRedoEnabled(true);
  Shown shown(std::move(document));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  shown.paint();
  const QTextBlock block = shown.edit.document()->firstBlock();
  const ParagraphPieces* pieces = ParagraphPieces::of(block);
  // A paragraph this long is held in pieces that are laid out one by one; without them, showing
  // its first lines would mean breaking the whole of it into lines.
  QVERIFY(pieces);
  const auto laidOut = [&] {
    int count = 0;
    // Asks for the pieces afresh at each count, so the result is the state after the latest edit
    // and does not rest on the pointer taken earlier.
    for (int i = 0; i < ParagraphPieces::of(block)->count(); ++i) count += ParagraphPieces::of(block)->at(i).laidOut();
    return count;
  };
  QVERIFY2(laidOut() <= 3, qPrintable(QStringLiteral("%1 of %2 pieces").arg(laidOut()).arg(pieces->count())));
  shown.checkCaretRoundTrip();

  // Half-way down by the scroll bar: laid out there, as far as shows.
  shown.edit.verticalScrollBar()->setValue(shown.edit.verticalScrollBar()->maximum() / 2);
  shown.paint();
  const QPoint middle = shown.edit.viewport()->rect().center();
  // Taken before the click, which must then put the caret at this same position.
  const int hit = shown.edit.cursorForPosition(middle).position();
  // Half the scroll range need not be half the characters while heights are estimated, so a
  // quarter of the text, 79000 characters, is enough.
  QVERIFY(hit > paragraph.size() / 4);
  QTest::mouseClick(shown.edit.viewport(), Qt::LeftButton, {}, middle);
  QCOMPARE(shown.edit.textCursor().position(), hit);
  QTest::keyClicks(&shown.edit, "xyz");
  shown.paint();
  QCOMPARE(shown.edit.toPlainText(), paragraph.left(hit) + "xyz" + paragraph.mid(hit));
  QCOMPARE(shown.edit.textCursor().position(), hit + 3);
  shown.checkCaretRoundTrip();
  // The limits rise from 3 to 12 to 16 through the test because pieces laid out at earlier places
  // still count; typing must not lay out the rest.
  QVERIFY(laidOut() < 12);
  // For a paragraph in pieces the block's own QTextLayout holds no lines, so code that reads lines
  // from it finds none here and has to go through the pieces.
  QCOMPARE(block.layout()->lineCount(), 0);

  // The end shows at once, the pieces above it estimated.
  QTest::keyClick(&shown.edit, Qt::Key_End, Qt::ControlModifier);
  shown.paint();
  shown.checkCaretRoundTrip();
  QVERIFY(laidOut() < 16);
  QTest::keyClick(&shown.edit, Qt::Key_Z, Qt::ControlModifier);
  shown.paint();
  QCOMPARE(shown.edit.toPlainText(), paragraph);
  // Undo also returns the caret to where typing began, which needs the end of the document left
  // and the middle shown again.
  QCOMPARE(shown.edit.textCursor().position(), hit);
  shown.checkCaretRoundTrip();
  // Laid out from the top to the end, the height is Qt's.
  for (OnDemandLayout::Line line = shown.layout()->lineAt(0); line.valid(); line = shown.layout()->lineBelow(line)) {}
  // The walk from line to line has gone through each piece in turn, leaving no estimated heights
  // in the paragraph.
  QVERIFY(ParagraphPieces::of(block)->exact());
  QCOMPARE(shown.layout()->documentSize().height(), shown.exactHeight());
}

void OnDemandLayoutTest::selectionAcrossBlocksNotLaidOut() {
  Shown shown(large(20000));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  const QString text = shown.edit.toPlainText();
  QTest::keyClick(&shown.edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
  shown.paint();
  QCOMPARE(shown.edit.textCursor().selectionStart(), 0);
  // Selected text marks paragraph ends with a separator character instead of a line break. Each is
  // one character, so the lengths can be compared as they are.
  QCOMPARE(shown.edit.textCursor().selectedText().size(), text.size());
  // The selection covers 20000 paragraphs, but selecting needs just positions; the two ends of the
  // text are what has been shown.
  QVERIFY(shown.layout()->laidOutBlocks() < 400);
  // A click at the start, then a Shift+click half-way down through the scroll bar.
  QTest::keyClick(&shown.edit, Qt::Key_Home, Qt::ControlModifier);
  // A plain click sets the anchor at position 0, from which the later Shift+click extends.
  QTest::mouseClick(shown.edit.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
  QCOMPARE(shown.edit.textCursor().position(), 0);
  QScrollBar* bar = shown.edit.verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  shown.paint();
  const QPoint point(60, shown.edit.viewport()->height() / 2);
  // Read before the click for the same view, so that the selection's end can be checked against
  // it.
  const int target = shown.edit.cursorForPosition(point).position();
  QVERIFY(target > 0);
  QTest::mouseClick(shown.edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, point);
  shown.paint();
  QCOMPARE(shown.edit.textCursor().selectionStart(), 0);
  QCOMPARE(shown.edit.textCursor().selectionEnd(), target);
  QString selected = shown.edit.textCursor().selectedText();
  // Needed before the contents are compared, as toPlainText() gave line breaks.
  selected.replace(QChar::ParagraphSeparator, '\n');
  QCOMPARE(selected, text.left(target));
  // Half-way down the scroll bar should be near block 10000; more than 5000 leaves room for
  // estimated heights.
  QVERIFY(shown.edit.document()->findBlock(target).blockNumber() > 5000);
  QVERIFY(shown.layout()->laidOutBlocks() < 800);
}

void OnDemandLayoutTest::framesAreLeftToQtLayout() {
  auto withTable = std::make_unique<QTextDocument>();
  // The table is there before install() is called, and the document must then keep Qt's layout.
  QTextCursor(withTable.get()).insertTable(2, 2);
  OnDemandLayout::install(*withTable);
  QVERIFY(!qobject_cast<OnDemandLayout*>(withTable->documentLayout()));

  Shown shown(large(50));
  QVERIFY(QTest::qWaitForWindowExposed(&shown.edit));
  QVERIFY(shown.layout());
  QTextCursor cursor(shown.edit.document());
  cursor.movePosition(QTextCursor::End);
  // Here the table comes into a document already shown on demand, and the layout must change under
  // the open editor. Rows and columns count from 0, so this is the table's last cell.
  cursor.insertTable(3, 2)->cellAt(2, 1).firstCursorPosition().insertText("cell");
  QVERIFY(!shown.layout());
  shown.paint();
  // With Qt's layout on both sides the heights must match, which shows that the editor's font and
  // width carried over the change.
  QCOMPARE(shown.edit.document()->documentLayout()->documentSize().height(), shown.exactHeight());
  QTest::keyClick(&shown.edit, Qt::Key_End, Qt::ControlModifier);
  shown.paint();
  QCOMPARE(shown.edit.textCursor().position(), shown.edit.document()->characterCount() - 1);
  // Uses the editor's own caret rectangle, since there is no on-demand layout to ask any more.
  QVERIFY(shown.edit.viewport()->rect().contains(shown.edit.cursorRect().center()));
}

QTEST_MAIN(OnDemandLayoutTest)
#include "tst_ondemandlayout.moc"
