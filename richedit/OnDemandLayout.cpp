/*
 * Lays out paragraphs only where they are painted or asked about, and keeps an estimated height
 * for the others. documentChanged fills `heights_` anew or for the changed range; painting, hit
 * tests and caret questions go through ensureLaidOut, which puts the real height in place of the
 * estimate. A paragraph's top is the sum of the heights before it, so even a const question can
 * move what lies below and change the document's size, which announceSize then tells. Very long
 * paragraphs are laid out in pieces, or line by line with the layout left open.
 */
#include "richedit/OnDemandLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextEdit>
#include <QTextList>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "richedit/DocumentNotes.h"
#include "richedit/ImageObjectHandler.h"
#include "richedit/ListLabels.h"

namespace {

constexpr double kFar = 1e7;  // as far as an update may reach, right or down
// From this length on a paragraph is laid out line by line as far as it is shown (a whole one costs some 0.2 µs a
// character).
constexpr int kLongParagraph = 1 << 16;

// Some letters of each kind the editor shows, for a width per character that estimates how lines wrap.
const QString& sampleText() {
  static const QString text = QStringLiteral("Съешь же ещё этих мягких булок, the quick brown fox jumps. 0123");
  return text;
}

// The distance from line to line, for estimates only; addLines takes the real one from the block
// format. A raw height of 20 becomes 30 at 150 percent, 24 with a minimum of 24, and 25 with a
// distance of 5.
double lineHeight(int type, double value, double raw) {
  switch (type) {
    case QTextBlockFormat::ProportionalHeight: return raw * value / 100.0;
    case QTextBlockFormat::FixedHeight: return value;
    case QTextBlockFormat::MinimumHeight: return std::max(raw, value);
    case QTextBlockFormat::LineDistanceHeight: return raw + value;
    default: return raw;
  }
}

}  // namespace

// The document becomes the parent, which is how install finds the layout again. The image handler
// is a child of the layout and goes with it.
OnDemandLayout::OnDemandLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {
  registerHandler(QTextFormat::ImageObject, new ImageObjectHandler(this));
  // The layout passes itself, because the document does not have it yet: install calls
  // setDocumentLayout only after the constructor.
  DocumentNotes::show(*document, *this);
}

// An unset variable counts as "0", which turns this layout on. It is read once, at the first call,
// so a later change of the variable has no effect in a running program.
bool OnDemandLayout::enabled() {
  static const bool on = qEnvironmentVariable("SKRIPTA_FULL_LAYOUT", QStringLiteral("0")) == QLatin1String("0");
  return on;
}

// Documents with tables or frames keep the layout they have, the same test by which
// documentChanged gives up its place. Calling this again for a document keeps its layout and the
// heights in it, and changes only the widget whose caret blockBoundingRect looks at.
void OnDemandLayout::install(QTextDocument& document, const QTextEdit* shownIn) {
  if (!enabled() || !document.rootFrame()->childFrames().isEmpty()) return;
  auto* layout = document.findChild<OnDemandLayout*>(QString(), Qt::FindDirectChildrenOnly);
  if (!layout) {
    layout = new OnDemandLayout(&document);
    document.setDocumentLayout(layout);
  }
  layout->shownIn_ = shownIn;
}

// A long paragraph whose lines or pieces are only partly laid out does not count, as its entry is
// not exact yet.
int OnDemandLayout::laidOutBlocks() const {
  int laidOut = 0;
  for (int i = 0; i < heights_.count(); ++i) laidOut += heights_.at(i).exact ? 1 : 0;
  return laidOut;
}

// ---- Changes

void OnDemandLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  // The counts tell what the change needs: nothing, a fresh start, or new entries for the
  // paragraphs it touched. `length_` and `settings_` still hold the values of the last change
  // here, so they may be stored only after the comparisons.
  QTextDocument* document = this->document();
  if (!document->rootFrame()->childFrames().isEmpty()) {
    // A table or frame came in: Qt's layout takes over. This deletes this layout, so nothing may follow.
    document->setDocumentLayout(nullptr);
    // Only the local pointer may be used here, as the members went with this object. The notes are
    // shown again for the layout that took over, as the constructor did for this one.
    DocumentNotes::show(*document);
    return;
  }
  const int length = document->characterCount();
  // In a document of 500 characters, a change at 0 that adds 500 counts as whole. One that adds 3
  // at 0 does not, unless it also removed as much as the document held before.
  const bool whole = heights_.count() == 0 || (from == 0 && (charsAdded >= length || charsRemoved >= length_));
  // The editor asks for the whole document again when something that may change every line is set, such as its
  // width, often to what it already was: the text the same (as long as before, nothing removed), nothing to do.
  const bool same = charsRemoved == 0 && charsAdded == length && length == length_ && settings() == settings_ &&
                    heights_.count() == document->blockCount();
  length_ = length;
  if (whole && same) return;
  settings_ = settings();
  if (whole) {
    relayOutAll();
    emit update(QRectF(0, 0, kFar, kFar));
  } else {
    relayOutRange(from, charsRemoved, charsAdded);
  }
  announceSize();
}

// What sizes and line breaks depend on besides the text and its formats. A value missing here
// would let documentChanged take a change of it alone for no change, and the old lines would stay.
OnDemandLayout::Settings OnDemandLayout::settings() const {
  const QTextDocument* document = this->document();
  const QTextOption option = document->defaultTextOption();
  const QTextFrameFormat frame = document->rootFrame()->frameFormat();
  return {document->pageSize().width(), document->defaultFont(), option.wrapMode(), option.alignment(),
          option.flags(), option.textDirection(), option.tabStopDistance(), document->indentWidth(),
          document->useDesignMetrics(), frame.topMargin(), frame.bottomMargin(), frame.leftMargin(),
          frame.rightMargin(), frame.border(), frame.padding()};
}

void OnDemandLayout::relayOutAll() {
  QTextDocument* document = this->document();
  // Format indexes start again after the document is cleared, and every size depends on the default font.
  paragraphs_.clear();
  characters_.clear();
  widest_ = 0;
  const QTextFrameFormat frame = document->rootFrame()->frameFormat();
  const double edge = frame.border() + frame.padding();
  frameTop_ = frame.topMargin() + edge;
  frameBottom_ = frame.bottomMargin() + edge;
  frameLeft_ = frame.leftMargin() + edge;
  frameRight_ = frame.rightMargin() + edge;
  const int count = document->blockCount();
  // The open line states belong to layouts whose lines are about to be cleared, so none of them
  // can be continued.
  partial_.clear();
  // Without a width nothing shows yet: the estimates wait for it.
  const bool estimating = document->pageSize().width() > 0;
  // A long document is settled now only as far as a first step, the rest in steps from the event loop. Only a
  // long paragraph keeps something of its own beside its layout (its pieces), which a stand-in must not keep:
  // with one, or one before, everything is settled at once.
  const bool inSteps = !anyLong_ && count > kSettleStep;
  anyLong_ = false;
  if (inSteps && !estimating) {
    // Nothing shows before the width comes, which settles the document anew: until then it has no height.
    heights_.assign({});
    // With no heights at all, the next change counts as whole and not as the same, so the coming
    // of the width leads back here although the text did not change.
    settled_ = 0;
    settling_.stop();
    return;
  }
  // Asking a paragraph for its character format searches the document's text: a plain text of a hundred
  // megabytes spent most of a quarter second in it. With one character format in the document there is nothing
  // to look for.
  onlyCharacterFormat_ = onlyCharacterFormat();
  const int now = inSteps ? kSettleStep : count;
  std::vector<BlockHeights::Entry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  std::int64_t heights = 0, gaps = 0;
  QTextBlock block = document->begin();
  for (int i = 0; i < now && block.isValid(); ++i, block = block.next()) {
    // Old lines and old pieces go together: setUserData(nullptr) deletes the pieces, whose places
    // were worked out for the former width and fonts.
    block.clearLayout();
    if (block.userData()) block.setUserData(nullptr);
    anyLong_ = anyLong_ || block.length() > kLongParagraph;
    entries.push_back(estimating ? estimate(block) : BlockHeights::Entry{});
    heights += entries.back().height;
    gaps += entries.back().gap;
  }
  // The shortcut holds only during this loop. An edit may bring in a second character format,
  // after which character() must look at each paragraph's own index again.
  onlyCharacterFormat_ = -1;
  // The rest stands in as high as the paragraphs settled on average, so that the scroll bar is about right.
  const auto settledNow = static_cast<std::int64_t>(std::max<std::size_t>(entries.size(), 1));
  const BlockHeights::Entry standIn{heights / settledNow, static_cast<std::int32_t>(gaps / settledNow), false, true};
  entries.resize(static_cast<std::size_t>(count), standIn);
  heights_.assign(std::move(entries));
  settled_ = now;
  if (settled_ < count) {
    // A timer of 0 fires whenever the event loop has nothing else waiting, again and again until
    // settleMore stops it, so typing and painting come in between the steps.
    settling_.start(0, this);
  } else {
    settling_.stop();
  }
}

void OnDemandLayout::settle(const QTextBlock& block, int number) const {
  QTextBlock settling(block);
  settling.clearLayout();
  if (settling.userData()) settling.setUserData(nullptr);
  anyLong_ = anyLong_ || block.length() > kLongParagraph;
  heights_.set(number, estimate(block));
}

// Does one step of the work relayOutAll left over: `settled_` moves on by up to kSettleStep
// paragraphs, and the timer stops when it reaches the end.
void OnDemandLayout::settleMore() {
  QTextDocument* document = this->document();
  const int count = heights_.count();
  const int first = settled_;
  const int end = std::min(count, settled_ + kSettleStep);
  onlyCharacterFormat_ = onlyCharacterFormat();
  QTextBlock block = document->findBlockByNumber(first);
  for (int i = first; i < end && block.isValid(); ++i, block = block.next()) {
    // ensureLaidOut may have been here first, for a paragraph that was shown early. Its measured
    // height must not be overwritten with an estimate.
    if (heights_.at(i).standIn) settle(block, i);
  }
  onlyCharacterFormat_ = -1;
  settled_ = end;
  if (settled_ >= count) settling_.stop();
  // The paragraphs from the first one of this step on may have moved, while those above it have
  // not.
  if (first < count) emit update(QRectF(0, pixels(top(first)), kFar, kFar));
  announceSize();
}

// The index of the document's one character format, or -1 when there is none or more than one. A
// list of block, character and list format gives 1; a second character format makes it -1.
int OnDemandLayout::onlyCharacterFormat() const {
  const QList<QTextFormat> formats = document()->allFormats();
  int only = -1;
  for (int i = 0; i < formats.size(); ++i) {
    if (!formats.at(i).isCharFormat()) continue;
    if (only >= 0) return -1;
    only = i;
  }
  return only;
}

// Replaces the entries of the paragraphs an edit touched and keeps the others. The number of
// paragraphs there were before is not reported, so it is worked out from the paragraph counts.
void OnDemandLayout::relayOutRange(int from, int charsRemoved, int charsAdded) {
  QTextDocument* document = this->document();
  QTextBlock first = document->findBlock(from);
  if (!first.isValid()) first = document->lastBlock();
  QTextBlock last = document->findBlock(from + charsAdded);
  if (!last.isValid()) last = document->lastBlock();
  const int start = first.blockNumber();
  const int changed = last.blockNumber() - start + 1;
  // Pressing Enter in one of 10 paragraphs leaves 11 and touches 2, so 2 - (11 - 10) = 1 entry is
  // replaced by two. Joining two paragraphs touches 1 and gives 1 - (9 - 10) = 2 entries to
  // replace.
  const int removed = changed - (document->blockCount() - heights_.count());
  if (removed < 1 || start + removed > heights_.count()) {  // out of step: start again
    relayOutAll();
    emit update(QRectF(0, 0, kFar, kFar));
    return;
  }
  // Place and height of the old range are taken before the replacement, as the old entries are
  // gone after it.
  const Fixed oldTop = fixed(frameTop_) + heights_.before(start);
  const std::int64_t oldSpan = heights_.before(start + removed) - heights_.before(start);
  std::vector<BlockHeights::Entry> entries;
  int i = 0;
  for (QTextBlock block = first;; block = block.next(), ++i) {
    // The layout object survives clearLayout, so a line state kept under its address would
    // otherwise be found again for lines that no longer exist.
    partial_.erase(block.layout());
    block.clearLayout();
    BlockHeights::Entry entry = estimate(block);
    anyLong_ = anyLong_ || block.length() > kLongParagraph;
    ParagraphPieces* pieces = ParagraphPieces::of(block);
    // Pieces outlive an edit only inside a single paragraph that still fits them. In the other
    // cases deleting them is the only way, as their character positions no longer match.
    if (pieces && changed == 1 && removed == 1 && fitsPieces(block)) {
      // Only the pieces whose lines the edit may change lose them.
      pieces->edit(from - block.position(), charsRemoved, charsAdded);
      entry.height = pieces->height();
    } else {
      if (pieces) block.setUserData(nullptr);
      // An edited block most likely keeps the height it had: the best guess until it is shown again.
      if (removed == changed && heights_.at(start + i).exact) entry.height = heights_.at(start + i).height;
    }
    entries.push_back(entry);
    if (block == last) break;
  }
  heights_.replace(start, removed, entries);
  // Keeps `settled_` at the same paragraph: at 100, an edit at 40 that makes 3 paragraphs of 1
  // moves it to 102. If the edit reached past it, it falls back to `start` at the lowest, and
  // settleMore passes over what is settled already.
  if (start < settled_) settled_ = std::max(start, settled_ + changed - removed);
  // The gap above the paragraph after the range depends on the bottom margin of the one before it,
  // which may be another paragraph now.
  const QTextBlock after = last.next();
  if (after.isValid()) {
    BlockHeights::Entry entry = heights_.at(start + changed);
    entry.gap = gap(after);
    heights_.set(start + changed, entry);
  }
  const std::int64_t span = heights_.before(start + changed) - heights_.before(start);
  // When the range kept its height, what is below has not moved, and repainting the range itself
  // is enough.
  const bool still = removed == changed && span == oldSpan;
  emit update(QRectF(0, pixels(oldTop), kFar, still ? pixels(span) + 1 : kFar));
}

// ---- Estimates

BlockHeights::Entry OnDemandLayout::estimate(const QTextBlock& block) const {
  // A hidden paragraph takes neither height nor gap. For the others the paragraph separator, which
  // block.length() includes, is left out of the characters to be wrapped.
  BlockHeights::Entry entry;
  if (!block.isVisible()) return entry;
  entry.gap = gap(block);
  entry.height = estimate(block, block.length() - 1);
  return entry;
}

// Divides the text's likely width by the room a line has. 1000 characters of 8 in lines of 500
// make 16 lines, which at a height of 20 come to 320. An empty paragraph still counts one line,
// and so does any paragraph when lines do not wrap or no width is known.
OnDemandLayout::Fixed OnDemandLayout::estimate(const QTextBlock& block, int characters) const {
  const Paragraph& paragraph = this->paragraph(block);
  const Character& character = this->character(block);
  const double width = lineWidth() - paragraph.sides;
  const QTextOption::WrapMode wrap = document()->defaultTextOption().wrapMode();
  const bool wraps = lineWidth() > 0 && wrap != QTextOption::NoWrap && wrap != QTextOption::ManualWrap;
  double lines = 1;
  if (wraps && width > 0) lines = std::max(1.0, std::ceil(characters * character.charWidth / width));
  const Fixed line = fixed(lineHeight(paragraph.lineHeightType, paragraph.lineHeight, character.lineHeight));
  return line * static_cast<Fixed>(lines);
}

// Neighbouring margins overlap rather than add up: a bottom margin of 10 above a top margin of 6
// gives a gap of 10. The document's first paragraph has none, as nothing is before it.
std::int32_t OnDemandLayout::gap(const QTextBlock& block) const {
  const QTextBlock previous = block.previous();
  if (!previous.isValid() || !block.isVisible()) return 0;
  return static_cast<std::int32_t>(fixed(std::max(paragraph(block).top, paragraph(previous).bottom)));
}

// Kept by block format index, so paragraphs of the same format share one entry until relayOutAll
// clears them. The indent in `sides` also depends on the document's indent width, which is why
// that is among the Settings.
const OnDemandLayout::Paragraph& OnDemandLayout::paragraph(const QTextBlock& block) const {
  const int index = block.blockFormatIndex();
  auto found = paragraphs_.constFind(index);
  if (found != paragraphs_.constEnd()) return *found;
  const QTextBlockFormat format = block.blockFormat();
  Paragraph paragraph;
  paragraph.top = format.topMargin();
  paragraph.bottom = format.bottomMargin();
  // Only a positive first-line indent takes room away in the estimate; a hanging one counts as 0.
  paragraph.sides = format.leftMargin() + format.rightMargin() + blockIndent(format) + std::max(0.0, format.textIndent());
  paragraph.lineHeightType = format.lineHeightType();
  paragraph.lineHeight = format.lineHeight();
  return *paragraphs_.insert(index, paragraph);
}

// Measures a font once for each character format index, as font metrics are too costly to ask for
// again with each paragraph.
const OnDemandLayout::Character& OnDemandLayout::character(const QTextBlock& block) const {
  const int index = onlyCharacterFormat_ >= 0 ? onlyCharacterFormat_ : block.charFormatIndex();
  auto found = characters_.constFind(index);
  if (found != characters_.constEnd()) return *found;
  const QFontMetricsF metrics(block.charFormat().font().resolve(document()->defaultFont()));
  Character character;
  // Rounded up as addLines rounds a real line, so that for text in one font the estimated line
  // height agrees with the real one.
  character.lineHeight = std::ceil(metrics.ascent() + metrics.descent() + std::max(0.0, metrics.leading()));
  character.charWidth = metrics.horizontalAdvance(sampleText()) / sampleText().size();
  return *characters_.insert(index, character);
}

// A list's indent adds to the paragraph's own: 1 from the list and 1 from the paragraph make 80 at
// an indent width of 40.
double OnDemandLayout::blockIndent(const QTextBlockFormat& format) const {
  double indent = format.indent();
  if (const QTextObject* object = document()->objectForFormat(format)) indent += object->format().toListFormat().indent();
  return indent * document()->indentWidth();
}

// 0 stands for no width, whether none is set or the margins use it up, and callers test for it
// before they wrap or divide.
double OnDemandLayout::lineWidth() const {
  const double page = document()->pageSize().width();
  return page > 0 ? std::max(0.0, page - frameLeft_ - frameRight_) : 0;
}

// ---- Laying out

OnDemandLayout::Fixed OnDemandLayout::top(int number) const {
  // The gap lies above the paragraph, so its own is added to what the paragraphs before it take
  // up.
  return fixed(frameTop_) + heights_.before(number) + heights_.at(number).gap;
}

// Makes sure that the part of the paragraph named by `need` has lines, records its height and
// returns its top. The returned top stays right after laying out, since a new height moves only
// what comes below. The number must be the block's own, as it picks the entry in `heights_`.
OnDemandLayout::Fixed OnDemandLayout::ensureLaidOut(const QTextBlock& block, int number, Need need) const {
  if (number < 0 || number >= heights_.count()) return 0;
  // This comes before the top is worked out, because settling also sets the gap above the
  // paragraph.
  if (heights_.at(number).standIn && document()->pageSize().width() > 0) settle(block, number);
  BlockHeights::Entry entry = heights_.at(number);
  const Fixed y = top(number);
  QTextLayout* layout = block.layout();
  // An exact height alone is not enough: a layout whose lines were cleared has to be laid out
  // again. If the lines are still there, only their position is renewed, since paragraphs above
  // may have changed height since.
  if (entry.exact && (layout->lineCount() > 0 || !block.isVisible())) {
    if (layout->position() != QPointF(frameLeft_, pixels(y))) layout->setPosition(QPointF(frameLeft_, pixels(y)));
    return y;
  }
  // Nothing is laid out before the document has a width: the editor sets it once the document is its own, and
  // lines laid out before would be thrown away (a long paragraph as a single line, costly).
  if (document()->pageSize().width() <= 0) return y;
  if (!block.isVisible()) {
    entry = {0, 0, true};
  } else if (ParagraphPieces* pieces = this->pieces(block)) {
    entry.height = layOutPieces(block, *pieces, y, need);
    entry.exact = pieces->exact();
  } else if (block.length() <= kLongParagraph) {
    Lines lines = startLines(block, *layout, y);
    addLines(*layout, lines, kEverything, 0);
    entry.height = lines.height();
    entry.exact = true;
  } else {
    entry.height = layOutLongParagraph(block, y, need);
    // layOutLongParagraph removes its open state once the last line is made, so a missing state
    // means the height is final.
    entry.exact = partial_.find(layout) == partial_.end();
  }
  // Only a height that differs from the recorded one moves what is below, so a good estimate costs
  // no further repainting.
  const bool moved = entry.height != heights_.at(number).height;
  heights_.set(number, entry);
  if (moved) emit const_cast<OnDemandLayout*>(this)->update(QRectF(0, pixels(y), kFar, kFar));
  return y;
}

// Without a particular need, an ordinary paragraph is laid out whole, and a long one that has no
// pieces at least a page deep.
OnDemandLayout::Fixed OnDemandLayout::ensureLaidOut(const QTextBlock& block, int number) const {
  return ensureLaidOut(block, number, Need{0, -1});
}

// A long paragraph is laid out line by line only as far as is needed, its layout left open to go on from there;
// the rest of its height is estimated.
OnDemandLayout::Fixed OnDemandLayout::layOutLongParagraph(const QTextBlock& block, Fixed top, Need need) const {
  // Serves the long paragraphs that pieces do not fit, such as ones with pictures. The state in
  // `partial_` holds where the last line ended, and each call adds lines from there.
  QTextLayout* layout = block.layout();
  auto found = partial_.find(layout);
  // A layout that is not as it was left was cleared, or belongs to another block now.
  if (found != partial_.end() && (found->second.count != layout->lineCount() || found->second.count == 0)) {
    partial_.erase(found);
    found = partial_.end();
  }
  if (found == partial_.end()) found = partial_.emplace(layout, startLines(block, *layout, top)).first;
  Lines& lines = found->second;
  if (layout->position() != QPointF(frameLeft_, pixels(top))) layout->setPosition(QPointF(frameLeft_, pixels(top)));
  const Fixed page = fixed(page_);
  // `need.y` is a place in the document and is turned into one inside the paragraph; kEverything
  // is no place and has to stay as it is. At least a page is laid out, even if less is asked for.
  const Fixed untilY = need.y == kEverything ? kEverything : std::max(need.y - top, page);
  // The 1 more makes the lines reach past the caret's position, so that its own line exists when
  // it is looked up below. Without a caret the 0 asks for no characters.
  addLines(*layout, lines, untilY, need.position < 0 ? 0 : need.position - block.position() + 1);
  if (need.position >= 0 && !lines.done) {  // and the pages below the caret, where the keys may take it next
    const QTextLine caret = layout->lineForTextPosition(need.position - block.position());
    if (caret.isValid()) addLines(*layout, lines, fixed(caret.y()) + 2 * page, 0);
  }
  if (lines.done) {
    // The height is taken first, because `lines` refers into the entry that the next statement
    // erases.
    const Fixed height = lines.height();
    partial_.erase(layout);
    return height;
  }
  const Paragraph& paragraph = this->paragraph(block);
  const Character& character = this->character(block);
  const double width = lineWidth() - paragraph.sides;
  // Only the characters after the last line made are estimated. With 70000 of 100000 laid out, the
  // remaining 30000 at a width of 8 in lines of 600 add 400 lines.
  const double rest = block.length() - 1 - lines.end;
  const double more = width > 0 ? std::ceil(rest * character.charWidth / width) : 1;
  const Fixed line = fixed(lineHeight(paragraph.lineHeightType, paragraph.lineHeight, character.lineHeight));
  return lines.height() + line * static_cast<Fixed>(more);
}

// As Qt's layout lays out a paragraph in the main flow, line heights and margins counted the same way.
OnDemandLayout::Lines OnDemandLayout::startLines(const QTextBlock& block, QTextLayout& layout, Fixed top) const {
  // Prepares the options and margins and opens the layout. It stays open after the return:
  // addLines closes it when the text runs out, and a caller that stops earlier has to close it or
  // keep the state.
  Lines lines;
  lines.format = block.blockFormat();
  lines.direction = block.textDirection();
  const double indent = blockIndent(lines.format);
  // The indent goes to the side where the text begins, which is the right for right-to-left
  // paragraphs.
  lines.leftMargin = lines.format.leftMargin() + (lines.direction == Qt::RightToLeft ? 0 : indent);
  lines.rightMargin = lines.format.rightMargin() + (lines.direction == Qt::RightToLeft ? indent : 0);

  lines.option = document()->defaultTextOption();
  lines.option.setTextDirection(lines.direction);
  lines.option.setTabs(lines.format.tabPositions());
  const Qt::Alignment align =
      lines.format.hasProperty(QTextFormat::BlockAlignment) ? lines.format.alignment() : lines.option.alignment();
  // A plain left alignment means the side where reading begins, so it turns into right for
  // right-to-left text.
  lines.option.setAlignment(QStyle::visualAlignment(lines.direction, align));
  if (lines.format.nonBreakableLines()) lines.option.setWrapMode(QTextOption::ManualWrap);
  layout.setTextOption(lines.option);
  lines.right = lineWidth() - lines.rightMargin;
  layout.setPosition(QPointF(frameLeft_, pixels(top)));
  layout.beginLayout();
  return lines;
}

// Adds lines until both demands are met, the depth `untilY` and the character `untilChar`, or the
// text ends. Since `lines` carries the whole state, calling it again continues where it stopped.
// With both at 0 it adds nothing.
void OnDemandLayout::addLines(QTextLayout& layout, Lines& lines, Fixed untilY, int untilChar) const {
  const QTextBlockFormat& format = lines.format;
  const bool wordOrAnywhere = lines.option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
  while (!lines.done && (lines.y < untilY || lines.end < untilChar)) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
      layout.endLayout();
      lines.done = true;
      break;
    }
    line.setLeadingIncluded(true);
    double left = lines.leftMargin;
    double right = lines.right;
    // Only a paragraph's first line is indented. A piece from its middle has `paragraphStart`
    // false, or its first line would be indented too.
    if (lines.count == 0 && lines.paragraphStart) (lines.direction == Qt::LeftToRight ? left : right) +=
        (lines.direction == Qt::LeftToRight ? 1 : -1) * format.textIndent();
    const double width = right - left;
    line.setLineWidth(width);
    if (fixed(line.naturalTextWidth()) > fixed(width)) {
      // A word wider than the line: broken anywhere where that is allowed, else the line widens.
      if (wordOrAnywhere) {
        // The wrap mode is changed for this one line and put back after it, so that later lines
        // break between words again.
        lines.option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(lines.option);
      }
      line.setLineWidth(std::max(line.naturalTextWidth(), width));
      if (wordOrAnywhere) {
        lines.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(lines.option);
      }
    }
    const double raw = std::ceil(line.ascent() + line.descent() + line.leading());
    // `advance` is where the next line begins, while `lineBottom` is where this one ends. They can
    // differ, so `y` grows by the first and the paragraph's height needs the second.
    const Fixed advance = fixed(format.lineHeight(raw, 1));
    const Fixed lineBottom = fixed(format.lineHeight(line.height(), 1));
    Fixed adjustment = 0;
    // A fixed height puts the baseline at four fifths of it: with an ascent of 16, no leading and
    // a height of 30, the adjustment is 16 - 24 = -8, and the line moves down by 8. A minimum
    // height of 30 for a line of 20 gives -10, so that the extra room comes above the text.
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
      adjustment = fixed(line.ascent() + std::max(line.leading(), 0.0)) - advance * 4 / 5;
    else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
      adjustment = fixed(line.height()) - advance;
    line.setPosition(QPointF(left, pixels(lines.y - adjustment)));
    lines.bottom = lines.y + lineBottom;
    lines.y += advance;
    lines.end = line.textStart() + line.textLength();
    ++lines.count;
    // This only grows until relayOutAll sets it back to 0: after a wide line is deleted, the
    // document stays as wide until then.
    widest_ = std::max(widest_, line.x() + line.naturalTextWidth() + lines.rightMargin);
  }
}

// ---- Very long paragraphs, laid out in pieces

bool OnDemandLayout::fitsPieces(const QTextBlock& block) const {
  // Pieces need places where lines end. Without wrapping there may be just one line, and without a
  // width there are no lines to count, so such paragraphs take the other way. Text an input method
  // is still composing exists only in the paragraph's own layout, which pieces do not use.
  if (block.length() <= kLongParagraph || lineWidth() <= 0) return false;
  const QTextOption::WrapMode wrap = document()->defaultTextOption().wrapMode();
  if (wrap == QTextOption::NoWrap || wrap == QTextOption::ManualWrap || block.blockFormat().nonBreakableLines())
    return false;
  // Pictures and other objects are sized by this layout inside the paragraph's own layout only.
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().objectType() != QTextFormat::NoObject) return false;
  return block.layout()->preeditAreaText().isEmpty();
}

// Pieces that exist are returned without asking again whether they fit. New ones start with
// estimated heights and no lines; layOutPieces fills them in as they are needed.
ParagraphPieces* OnDemandLayout::pieces(const QTextBlock& block) const {
  if (ParagraphPieces* found = ParagraphPieces::of(block)) return found;
  if (!fitsPieces(block)) return nullptr;
  auto* pieces = new ParagraphPieces(block.length() - 1);
  for (int i = 0; i < pieces->count(); ++i) {
    const int end = i + 1 < pieces->count() ? pieces->at(i + 1).start : pieces->length();
    pieces->at(i).advance = estimate(block, end - pieces->at(i).start);
  }
  // The block takes ownership of the pieces and deletes them when its user data is replaced or the
  // paragraph goes.
  QTextBlock(block).setUserData(pieces);
  return pieces;
}

bool OnDemandLayout::inPieces(const QTextBlock& block) const { return ParagraphPieces::of(block) || fitsPieces(block); }

bool OnDemandLayout::anyInPieces() const {
  // `anyLong_` knows only the paragraphs looked at so far, so a false value is an answer only once
  // the whole document is settled. A true one may be out of date after an edit, hence the search.
  if (!anyLong_ && settled_ >= heights_.count()) return false;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    if (block.length() > kLongParagraph && inPieces(block)) return true;
  return false;
}

OnDemandLayout::Fixed OnDemandLayout::layOutPieces(const QTextBlock& block, ParagraphPieces& pieces, Fixed top,
                                                   Need need) const {
  // From here on places count from the paragraph's top. A piece is laid out if it reaches into the
  // strip between `from` and `to`; pieces above the strip keep their estimates.
  const Fixed from = need.from - top;
  const Fixed to = need.y - top;
  Fixed at = 0;
  for (int i = 0; i < pieces.count() && at < to; ++i) {
    if (at + pieces.at(i).advance > from && !pieces.at(i).laidOut()) layOutPiece(block, pieces, i);
    // Read after laying out, so that the next piece is judged by where it really begins.
    at += pieces.at(i).advance;
  }
  if (need.position >= 0) {
    const int position = need.position - block.position();
    // The page above it first, as for paragraphs above the caret's: laid out only when painted, they would move
    // the caret's piece away from where the editor scrolled it to.
    const int caret = pieces.pieceAt(position);
    const int first = pieces.pieceAtY(std::max<Fixed>(0, pieces.top(caret) - fixed(page_)));
    // The end of the loop is asked for again in each round, because laying out a piece can split
    // it or shift the next one's start, and the caret's piece then has another index.
    for (int i = first; i < pieces.count() && i <= pieces.pieceAt(position); ++i)
      if (!pieces.at(i).laidOut()) layOutPiece(block, pieces, i);
    // Laying out a piece can move where the one holding the position begins: a few turns settle it.
    for (int turn = 0; turn < 4; ++turn) {
      const int i = pieces.pieceAt(position);
      if (pieces.at(i).laidOut()) break;
      layOutPiece(block, pieces, i);
    }
  }
  // A last pass puts the laid out pieces at their final places, as those made earlier may have
  // moved when a piece above them changed height.
  at = top;
  for (int i = 0; i < pieces.count(); ++i) {
    ParagraphPieces::Piece& piece = pieces.at(i);
    if (piece.laidOut() && piece.layout->position().y() != pixels(at)) piece.layout->setPosition(QPointF(frameLeft_, pixels(at)));
    at += piece.advance;
  }
  return pieces.height();
}

void OnDemandLayout::layOutPiece(const QTextBlock& block, ParagraphPieces& pieces, int i) const {
  const int length = pieces.length();
  ParagraphPieces::Piece* piece = &pieces.at(i);
  // Without the lines before it, a piece begins where a line may begin near its place.
  if (i > 0 && !pieces.at(i - 1).laidOut()) piece->start = lineStartNear(block, piece->start);
  // The piece aims to end where the next one starts, or at the paragraph's end. One grown beyond
  // twice the usual size is cut to that size, and what is left becomes a new piece below. At least
  // one character is always taken, so the work moves on.
  int target = i + 1 < pieces.count() ? pieces.at(i + 1).start : length;
  const bool split = target - piece->start > 2 * ParagraphPieces::kSize;
  if (split) target = piece->start + ParagraphPieces::kSize;
  target = std::max(target, piece->start + 1);
  // The piece's text goes on past its last line, so that where that line ends and how it is justified do not
  // depend on where the piece's text stops.
  for (int margin = 1024;; margin *= 4) {
    // The sum is made in 64 bits because the growing margin could overflow an int near the end of
    // a huge paragraph.
    const int end = static_cast<int>(std::min<std::int64_t>(length, std::int64_t{target} + margin));
    std::unique_ptr<QTextLayout> layout = pieceLayout(block, piece->start, end);
    Lines lines = startLines(block, *layout, 0);
    lines.paragraphStart = piece->start == 0;
    addLines(*layout, lines, 0, target - piece->start);
    // One line more, the next piece's first, placed out of sight: Qt's lines treat the last line of a layout as
    // the paragraph's last (where a click past its end or a move down lands), which the piece's last is not.
    const Lines own = lines;
    const double widest = widest_;
    if (!lines.done) addLines(*layout, lines, 0, lines.end + 1);
    // If the lines used up the text that was given, the last ones may have ended only because it
    // stopped there. The piece is laid out again with a margin of 4096, then 16384, until text is
    // left over or the paragraph itself ends.
    if (piece->start + lines.end >= end && end < length) continue;
    // The extra line belongs to the next piece, so its width must not count for the document here.
    widest_ = widest;
    // Far below, where no painting reaches: Qt's painting takes a layout's lines to go down in order.
    if (lines.count > own.count) layout->lineAt(own.count).setPosition(QPointF(0, kFar));
    if (!lines.done) layout->endLayout();
    piece->layout = std::move(layout);
    // The counts come from `own`, taken before the extra line. Code that walks the layout has to
    // stop at `lines` rather than at its lineCount(), or it meets the line placed far below.
    piece->lines = own.count;
    piece->end = piece->start + own.end;
    piece->advance = own.y;
    piece->height = own.height();
    break;
  }
  if (split && piece->end < length && (i + 1 == pieces.count() || pieces.at(i + 1).start > piece->end)) {
    // The next piece's start is read before the split, which puts a new piece at that index.
    const int next = i + 1 < pieces.count() ? pieces.at(i + 1).start : length;
    pieces.split(i, piece->end, estimate(block, next - piece->end));
  }
  pieces.laidOut(i);
  // A following piece without a height would take no room and be passed over, so it gets an
  // estimate from its own start to the start of the one after it.
  if (i + 1 < pieces.count() && pieces.at(i + 1).advance == 0) {
    const int next = i + 2 < pieces.count() ? pieces.at(i + 2).start : length;
    pieces.at(i + 1).advance = estimate(block, next - pieces.at(i + 1).start);
  }
}

// A fragment's formats are cut to the piece and counted from its start: for a piece of 200 to 500,
// a fragment of 100 to 300 gives a range at 0 that is 100 long. Fragments come in text order, so
// the first one past the end stops the search.
std::unique_ptr<QTextLayout> OnDemandLayout::pieceLayout(const QTextBlock& block, int from, int to) const {
  auto layout = std::make_unique<QTextLayout>(text(block, from, to), document()->defaultFont());
  QList<QTextLayout::FormatRange> formats;
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int start = fragment.position() - block.position();
    const int end = start + fragment.length();
    if (end <= from) continue;
    if (start >= to) break;
    const int first = std::max(start, from);
    formats.append({first - from, std::min(end, to) - first, fragment.charFormat()});
  }
  layout->setFormats(formats);
  layout->setCacheEnabled(true);
  return layout;
}

// Characters one by one: a fragment's text, or a cursor's (which asks this layout where it is), would cost more.
QString OnDemandLayout::text(const QTextBlock& block, int from, int to) const {
  QString text(to - from, Qt::Uninitialized);
  const QTextDocument* document = this->document();
  const int start = block.position() + from;
  for (int i = 0; i < to - from; ++i) text[i] = document->characterAt(start + i);
  return text;
}

int OnDemandLayout::lineStartNear(const QTextBlock& block, int position) const {
  // Looks for a place where a line may break at or after `position`, with 16 characters before it
  // as context. For position 1000 the text starts at 984, so a break at 21 in it means 1005. If
  // none is found before the paragraph's end, the position stays, which keeps the piece from being
  // empty.
  const int length = block.length() - 1;
  const int from = std::max(0, position - 16);
  const QString around = text(block, from, std::min(length, position + 512));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, around);
  finder.setPosition(position - from);
  if (finder.isAtBoundary()) return position;
  const qsizetype next = finder.toNextBoundary();
  return next > 0 && from + next < length ? from + static_cast<int>(next) : position;
}

// At least as wide as a line, and wider where a laid out piece has a word that did not fit.
QRectF OnDemandLayout::piecesRect(const QTextBlock& block, const ParagraphPieces& pieces) const {
  double width = lineWidth();
  for (int i = 0; i < pieces.count(); ++i)
    if (pieces.at(i).laidOut()) width = std::max(width, pieces.at(i).layout->boundingRect().right());
  return QRectF(frameLeft_, pixels(top(block.blockNumber())), width, pixels(pieces.height()));
}

int OnDemandLayout::hitTestPieces(const QTextBlock& block, ParagraphPieces& pieces, const QPointF& point,
                                  Qt::HitTestAccuracy accuracy) const {
  // A piece without lines can only answer with its first character, or -1 when an exact hit is
  // asked for. Below the last line the last line is taken, and its extra neighbour is kept out by
  // `lines`.
  const int piece = pieces.pieceAtY(fixed(point.y()) - top(block.blockNumber()));
  if (!pieces.at(piece).laidOut()) return accuracy == Qt::ExactHit ? -1 : block.position() + pieces.at(piece).start;
  const QTextLayout* layout = pieces.at(piece).layout.get();
  const QPointF at = point - layout->position();
  const int lines = pieces.at(piece).lines;
  if (lines == 0) return block.position() + pieces.at(piece).start;
  QTextLine line = layout->lineAt(lines - 1);
  for (int i = 0; i < lines; ++i) {
    if (at.y() < layout->lineAt(i).y() + layout->lineAt(i).height()) {
      line = layout->lineAt(i);
      break;
    }
  }
  if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(at)) return -1;
  return block.position() + pieces.at(piece).start + line.xToCursor(at.x());
}

void OnDemandLayout::drawPieces(QPainter* painter, const PaintContext& context, const QTextBlock& block,
                                const ParagraphPieces& pieces) const {
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
  const int position = block.position();
  const QPen pen = painter->pen();
  painter->setPen(context.palette.color(QPalette::Text));
  const QRectF frame = QRectF(QPointF(0, 0), documentSize()).adjusted(frameLeft_, 0, -frameRight_, 0);
  // The paragraph's background spans its lines, left to right, as Qt's layout fills a paragraph's rectangle.
  const QBrush background = block.blockFormat().background();
  // The two start the wrong way round, so that the first line sets both. If no line is laid out
  // they stay so, and the test `right > left` below skips the background.
  double left = kFar, right = -kFar;
  if (background != Qt::NoBrush) {
    for (int i = 0; i < pieces.count(); ++i) {
      const ParagraphPieces::Piece& piece = pieces.at(i);
      for (int line = 0; piece.laidOut() && line < piece.lines; ++line) {
        const QTextLine each = piece.layout->lineAt(line);
        left = std::min(left, each.x());
        right = std::max(right, each.x() + std::max(each.width(), each.naturalTextWidth()));
      }
    }
    if (document()->pageSize().width() <= 0) right = documentSize().width() - frameRight_ - frameLeft_;
  }
  const double paragraphTop = pixels(top(block.blockNumber()));
  for (int i = 0; i < pieces.count(); ++i) {
    const ParagraphPieces::Piece& piece = pieces.at(i);
    if (!piece.laidOut()) continue;
    const QTextLayout* layout = piece.layout.get();
    const double top = layout->position().y();
    if (top + pixels(piece.height) < clip.top() || top > clip.bottom()) continue;
    if (background != Qt::NoBrush && right > left) {
      painter->save();
      // One origin for the whole paragraph lets a patterned background run on from piece to piece.
      painter->setBrushOrigin(QPointF(frameLeft_ + left, paragraphTop));
      // Between pieces the band goes down to where the next piece begins, which leaves no strip
      // unpainted; only the last one ends at its own lines' bottom.
      const double bottom = i + 1 == pieces.count() ? top + pixels(piece.height) : top + pixels(piece.advance);
      painter->fillRect(QRectF(frameLeft_ + left, top, right - left, bottom - top), background);
      painter->restore();
    }
    const int start = position + piece.start;
    const int end = position + piece.end;
    const bool last = i + 1 == pieces.count();
    QList<QTextLayout::FormatRange> selections;
    for (const Selection& range : context.selections) {
      const int from = std::max(range.cursor.selectionStart(), start);
      // Only the last piece takes in the paragraph's end, so that a selection reaching past it
      // shows there once. A selection from 950 to 1100 in a piece that starts at 1000 becomes a
      // range at 0 that is 100 long.
      const int to = std::min(range.cursor.selectionEnd(), last ? end + 1 : end);
      if (to > from) {
        selections.append({from - start, to - from, range.format});
      } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                 range.cursor.position() >= start && (range.cursor.position() < end || last)) {
        const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
        QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
        if (last && start + whole.start + whole.length == end) ++whole.length;
        selections.append(whole);
      }
    }
    layout->draw(painter, QPointF(), selections, context.clip.isValid() ? (context.clip & frame) : frame);
    const int caret = caret_ == kCaretOfContext ? context.cursorPosition : caret_;
    // A caret exactly between two pieces belongs to the second, at the start of its line; only the
    // last piece also draws one at its end. Otherwise it would be drawn twice.
    if (caret >= start && (caret < end || (last && caret <= end))) layout->drawCursor(painter, QPointF(), caret - start, cursorWidth_);
  }
  painter->setPen(pen);
}

// ---- Lines, for the caret

QTextLine OnDemandLayout::Line::line() const { return valid() ? layout->lineAt(index) : QTextLine(); }

// Finds the line that holds a document position, laying out what is needed first. The offset
// returned with it is where the layout's text begins in the document: the paragraph's start, or
// the piece's start for a paragraph in pieces. A position where a line wraps belongs to the line
// below it.
OnDemandLayout::Line OnDemandLayout::lineAt(int position) const {
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid() || !block.isVisible()) return {};
  const int number = block.blockNumber();
  if (ParagraphPieces* pieces = this->pieces(block)) {
    ensureLaidOut(block, number, Need{0, position, 0});
    announceSize();
    // The piece is looked up only after laying out, which may have moved the borders between
    // pieces.
    const int piece = pieces->pieceAt(position - block.position());
    const QTextLayout* layout = pieces->at(piece).layout.get();
    if (!layout) return {};
    const int offset = block.position() + pieces->at(piece).start;
    return {layout, layout->lineForTextPosition(position - offset).lineNumber(), offset};
  }
  layOutPageAbove(block, number);
  ensureLaidOut(block, number);
  announceSize();
  const QTextLayout* layout = block.layout();
  const QTextLine line = layout->lineForTextPosition(position - block.position());
  return {layout, line.isValid() ? line.lineNumber() : -1, block.position()};
}

// The character before a line's start lies on the line above. From a paragraph's first line, the
// step goes to the last position of the nearest visible paragraph before it; with none there, the
// result is empty.
OnDemandLayout::Line OnDemandLayout::lineAbove(const Line& line) const {
  if (!line.valid()) return {};
  const int start = line.start();
  QTextBlock block = document()->findBlock(start);
  if (start > block.position()) return lineAt(start - 1);
  for (block = block.previous(); block.isValid(); block = block.previous()) {
    if (!block.isVisible()) continue;
    return lineAt(block.position() + block.length() - 1);
  }
  return {};
}

OnDemandLayout::Line OnDemandLayout::lineBelow(const Line& line) const {
  if (!line.valid()) return {};
  const int end = line.end();
  QTextBlock block = document()->findBlock(line.start());
  // In a paragraph from 100 with 50 characters, length is 51 and the last position 150. A line
  // ending at 130 has more below it, and lineAt(130) finds that line; one ending at 150 is the
  // last, so the next visible paragraph follows.
  if (end < block.position() + block.length() - 1) return lineAt(end);
  for (block = block.next(); block.isValid(); block = block.next()) {
    if (!block.isVisible()) continue;
    return lineAt(block.position());
  }
  return {};
}

QRectF OnDemandLayout::caretRect(int position) const {
  const Line found = lineAt(position);
  if (!found.valid()) return {};
  const QTextLine line = found.line();
  const QPointF origin = found.layout->position();
  // The line counts from its layout, and the layout's position places it in the document; the
  // position has to be made relative to the layout's text as well.
  return QRectF(origin.x() + line.cursorToX(position - found.offset), origin.y() + line.y(), cursorWidth_, line.height());
}

int OnDemandLayout::nextCursorPosition(int position, QTextLayout::CursorMode mode) const {
  const QTextBlock block = document()->findBlock(position);
  const int end = block.position() + block.length() - 1;
  // From the paragraph's end the step goes over the separator into the next one, but not beyond
  // the document's last position.
  if (position >= end) return std::min(position + 1, document()->characterCount() - 1);
  // Character and word stops depend on the characters around only.
  const int from = std::max(block.position(), position - 64);
  // At position 5000 of a long paragraph the text from 4936 to 6024 is enough, and the answer is
  // asked for at 64 in it. This needs no lines, so it works for a paragraph whose own layout is
  // empty.
  const int to = std::min(end, position + 1024);
  const QTextLayout around(text(block, from - block.position(), to - block.position()));
  return from + around.nextCursorPosition(position - from, mode);
}

int OnDemandLayout::previousCursorPosition(int position, QTextLayout::CursorMode mode) const {
  const QTextBlock block = document()->findBlock(position);
  // The mirror of nextCursorPosition: from a paragraph's start the step goes to the end of the one
  // before, and the longer stretch of text lies before the position.
  if (position <= block.position()) return std::max(0, position - 1);
  const int end = block.position() + block.length() - 1;
  const int from = std::max(block.position(), position - 1024);
  const int to = std::min(end, position + 64);
  const QTextLayout around(text(block, from - block.position(), to - block.position()));
  return from + around.previousCursorPosition(position - from, mode);
}

// The editor scrolls a block it is asked to show (the caret's) to where it belongs among the estimates; were
// the blocks above it on the same screen laid out only when painted, it would move away from there.
void OnDemandLayout::layOutPageAbove(const QTextBlock& block, int number) const {
  Fixed covered = 0;
  QTextBlock above = block.previous();
  for (int n = number - 1; above.isValid() && covered < fixed(page_); above = above.previous(), --n) {
    const Fixed bottom = top(n) + heights_.at(n).height;
    // Only the lowest part of the paragraph that still fits on the page is asked for, which
    // matters for one in pieces. With a page of 600 and 250 covered, that is its last 350.
    ensureLaidOut(above, n, Need{bottom, -1, bottom - (fixed(page_) - covered)});
    covered += heights_.at(n).height + heights_.at(n).gap;
  }
}

QTextBlock OnDemandLayout::blockAtY(double y, int* number) const {
  // The estimates give a first guess, and laying out that paragraph may shrink it: guessed 100
  // high, it holds the place 80, but at a real height of 40 it no longer does, and the next one is
  // tried. There is no need to go back, as the heights above stay as they are. Below the end, the
  // last paragraph is the answer.
  const Fixed target = fixed(y) - fixed(frameTop_);
  int n = heights_.blockAt(target);
  QTextBlock block = document()->findBlockByNumber(n);
  for (;;) {
    ensureLaidOut(block, n, Need{fixed(y) + fixed(page_), -1, fixed(y)});
    const QTextBlock next = block.next();
    if (!next.isValid() || target < heights_.before(n + 1)) break;
    block = next;
    ++n;
  }
  *number = n;
  return block;
}

void OnDemandLayout::announceSize() const {
  const QSizeF size = documentSize();
  if (size == announced_) return;
  // Stored before the signal goes out: a listener that asks the layout something and comes back
  // here with the size unchanged finds nothing to tell, which ends the round.
  announced_ = size;
  auto* self = const_cast<OnDemandLayout*>(this);
  emit self->documentSizeChanged(size);
  // The editor does not hear a size told while it is adjusting its scroll bars (from which it may come here
  // again): it is told once more when the event loop next runs.
  if (!reannounce_.isActive()) reannounce_.start(0, self);
}

void OnDemandLayout::timerEvent(QTimerEvent* event) {
  // The settling timer runs on until settleMore stops it. The other one is stopped at its first
  // event, so that it tells the size once.
  if (event->timerId() == settling_.timerId()) return settleMore();
  if (event->timerId() != reannounce_.timerId()) return QAbstractTextDocumentLayout::timerEvent(event);
  reannounce_.stop();
  emit documentSizeChanged(documentSize());
}

// ---- Questions

QSizeF OnDemandLayout::documentSize() const {
  // A line wider than the page widens the document: margins of 4 on both sides and a line of 800
  // give 808 on a page of 600. The height adds up estimates and measured heights alike, so it
  // changes as more is laid out.
  const double page = document()->pageSize().width();
  const double width = std::max(page > 0 ? page : 0.0, frameLeft_ + widest_ + frameRight_);
  return QSizeF(width, pixels(fixed(frameTop_) + heights_.total() + fixed(frameBottom_)));
}

QRectF OnDemandLayout::frameBoundingRect(QTextFrame* frame) const {
  return frame == document()->rootFrame() ? QRectF(QPointF(0, 0), documentSize()) : QRectF();
}

QRectF OnDemandLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || !block.isVisible() || block.document() != document()) return {};
  const int number = block.blockNumber();
  // A number without an entry occurs while the heights still wait for a width; an empty rectangle
  // is the answer then.
  if (number >= heights_.count()) return {};
  // The page above comes first, as it can move this paragraph; its top is right only afterwards.
  layOutPageAbove(block, number);
  Need need;
  // For a long paragraph with the caret in it, the lines have to reach the caret, or the editor
  // could not find where to scroll.
  if (shownIn_ && block.length() > kLongParagraph) {
    const int caret = shownIn_->textCursor().position();
    if (block.contains(caret)) need.position = caret;
  }
  if (ParagraphPieces* pieces = this->pieces(block)) {
    if (shownIn_ && block.contains(shownIn_->textCursor().position())) need.position = shownIn_->textCursor().position();
    ensureLaidOut(block, number, need);
    announceSize();
    return piecesRect(block, *pieces);
  }
  ensureLaidOut(block, number, need);
  announceSize();
  const QTextLayout* layout = block.layout();
  QRectF rect = layout->boundingRect();
  // The bounding rectangle counts from the layout, so it is moved to the layout's place in the
  // document.
  rect.moveTopLeft(layout->position());
  return rect;
}

int OnDemandLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  if (heights_.count() == 0) return -1;
  int number = 0;
  // This may lay out paragraphs on the way, so the new size is told before the point is looked up.
  // Below the last line, or right of a line, the nearest position is returned unless an exact hit
  // is asked for.
  const QTextBlock block = blockAtY(point.y(), &number);
  announceSize();
  if (ParagraphPieces* pieces = this->pieces(block)) return hitTestPieces(block, *pieces, point, accuracy);
  const QTextLayout* layout = block.layout();
  if (layout->lineCount() == 0) return accuracy == Qt::ExactHit ? -1 : block.position();
  const QPointF at = point - layout->position();
  QTextLine line = layout->lineAt(layout->lineCount() - 1);
  for (int i = 0; i < layout->lineCount(); ++i) {
    if (at.y() < layout->lineAt(i).y() + layout->lineAt(i).height()) {
      line = layout->lineAt(i);
      break;
    }
  }
  if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(at)) return -1;
  return block.position() + line.xToCursor(at.x());
}

// ---- Painting, as Qt's layout paints a paragraph

void OnDemandLayout::draw(QPainter* painter, const PaintContext& context) {
  if (heights_.count() == 0) return;
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
  // A page is as high as the highest area painted so far. It does not shrink, since repainting a
  // small strip, such as a blinking caret's, says nothing about the height of the window.
  if (context.clip.isValid()) page_ = std::max(page_, clip.height());
  int number = 0;
  QTextBlock block = blockAtY(clip.top(), &number);
  // The page below what shows is laid out too, so that the scroll bar is right for the next step down.
  const double further = clip.bottom() + clip.height();
  for (; block.isValid(); block = block.next(), ++number) {
    // For a clip from 1000 to 1600, paragraphs down to 2200 are laid out, but those that begin
    // below 1600 are not painted. The top is asked for in each round, because laying out the one
    // before may have moved it.
    const double y = pixels(ensureLaidOut(block, number, Need{fixed(further), -1, fixed(clip.top())}));
    if (y > further) break;
    if (y <= clip.bottom()) drawBlock(painter, context, block);
  }
  announceSize();
}

// Paints from the bottom up: background, list label, text with its selections, caret, then a
// ruler. Paragraphs in pieces go to drawPieces, as their own layout has no lines.
void OnDemandLayout::drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block) const {
  if (const ParagraphPieces* pieces = ParagraphPieces::of(block)) return drawPieces(painter, context, block, *pieces);
  const QTextLayout* layout = block.layout();
  QRectF rect = layout->boundingRect();
  rect.translate(layout->position());
  if (!block.isVisible() || (context.clip.isValid() && (rect.bottom() < context.clip.y() || rect.top() > context.clip.bottom())))
    return;
  const QTextBlockFormat format = block.blockFormat();
  const QSizeF size = documentSize();
  const QBrush background = format.background();
  if (background != Qt::NoBrush) {
    QRectF area = rect;
    if (document()->pageSize().width() <= 0) area.setRight(size.width() - frameRight_);
    painter->save();
    painter->setBrushOrigin(rect.topLeft());
    painter->fillRect(area, background);
    painter->restore();
  }

  QList<QTextLayout::FormatRange> selections;
  const int position = block.position();
  const int length = block.length();
  const QTextCharFormat* labelSelection = nullptr;
  for (const Selection& range : context.selections) {
    const int start = range.cursor.selectionStart() - position;
    const int end = range.cursor.selectionEnd() - position;
    // Counted from the paragraph's start, so a selection that begins earlier has a negative start:
    // 90 to 110 in a paragraph at 100 becomes -10 with a length of 20. The length includes the
    // separator, so a selected paragraph end counts too.
    if (start < length && end > 0 && end > start) {
      selections.append({start, end - start, range.format});
    } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
               block.contains(range.cursor.position())) {
      const QTextLine line = layout->lineForTextPosition(range.cursor.position() - position);
      QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
      if (whole.start + whole.length == length - 1) ++whole.length;  // the paragraph's end too
      selections.append(whole);
    }
    if (start <= 0 && end >= 1) labelSelection = &range.format;  // as Qt's layout: from the paragraph's start
  }

  const QTextObject* object = document()->objectForFormat(format);
  if (object && object->format().toListFormat().style() != QTextListFormat::ListStyleUndefined)
    drawListLabel(painter, context, block, labelSelection);

  const QPen pen = painter->pen();
  painter->setPen(context.palette.color(QPalette::Text));
  const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(frameLeft_, 0, -frameRight_, 0);
  layout->draw(painter, QPointF(), selections, context.clip.isValid() ? (context.clip & frame) : frame);
  if ((context.cursorPosition >= position && context.cursorPosition < position + length) ||
      (context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty())) {
    // Below -1 the number tells a place inside the text being composed: -2 is its start, and -5
    // gives 3 characters into it.
    const int cursor = context.cursorPosition < -1 ? layout->preeditAreaPosition() - (context.cursorPosition + 2)
                                                   : context.cursorPosition - position;
    layout->drawCursor(painter, QPointF(), cursor, cursorWidth_);
  }
  if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
    const double width = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth).value(rect.width());
    painter->setPen(context.palette.color(QPalette::Dark));
    // An empty paragraph, just its separator, shows the ruler halfway down; one with text has it
    // along its bottom edge.
    const double y = block.length() == 1 ? rect.top() + rect.height() / 2 : rect.bottom();
    const double middle = rect.left() + rect.width() / 2;
    painter->drawLine(QLineF(middle - width / 2, y, middle + width / 2, y));
  }
  painter->setPen(pen);
}

void OnDemandLayout::drawListLabel(QPainter* painter, const PaintContext& context, const QTextBlock& block,
                                   const QTextCharFormat* selection) const {
  const QTextLayout* layout = block.layout();
  if (layout->lineCount() == 0) return;
  const QTextBlockFormat format = block.blockFormat();
  const QTextCharFormat charFormat = block.charFormat();
  const QFont font = charFormat.font().resolve(document()->defaultFont());
  const QFontMetrics metrics(font);
  // The cast relies on drawBlock, which calls this only for a format whose object has a list
  // style.
  auto* list = static_cast<QTextList*>(document()->objectForFormat(format));
  int style = list->format().style();
  // A style set on the paragraph itself goes before the list's.
  if (format.hasProperty(QTextFormat::ListStyle)) style = format.intProperty(QTextFormat::ListStyle);

  const Qt::LayoutDirection direction = block.textDirection();
  QPointF at = layout->position().toPoint();
  const QRectF text = layout->lineAt(0).naturalTextRect();
  at += text.topLeft().toPoint();
  if (direction == Qt::RightToLeft) at.rx() += text.width();

  QString label;
  QSizeF size;
  switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
      label = list->itemText(block);
      size = QSizeF(metrics.horizontalAdvance(label), metrics.height());
      break;
    case QTextListFormat::ListSquare:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListDisc:
      // Bullets are a third of the line spacing, so 18 gives 6 by 6, and they have no text. A
      // style outside both groups leaves through the default without drawing.
      size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
      break;
    default: return;
  }
  QRectF box(at, size);
  const double space = metrics.horizontalAdvance(QLatin1Char(' '));
  // Left-to-right text at 40 with a space of 4 and a label 12 wide puts the box at 24. Bullets are
  // moved down to the middle of the line, while a number's box is as high as the line already.
  box.translate(direction == Qt::LeftToRight ? -space - size.width() : space, metrics.height() / 2 - size.height() / 2);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (selection) {
    painter->setPen(QPen(selection->foreground(), 0));
    painter->fillRect(box, selection->background());
  } else {
    const QBrush foreground = charFormat.foreground();
    painter->setPen(QPen(foreground == Qt::NoBrush ? context.palette.text() : foreground, 0));
  }
  const QBrush brush = context.palette.brush(QPalette::Text);
  switch (style) {
    case QTextListFormat::ListSquare: painter->fillRect(box, brush); break;
    case QTextListFormat::ListCircle:
      painter->setPen(QPen(brush, 0));
      // The half pixel puts the thin outline on the middle of the pixels.
      painter->drawEllipse(box.translated(0.5, 0.5));
      break;
    case QTextListFormat::ListDisc:
      painter->setBrush(brush);
      painter->setPen(Qt::NoPen);
      painter->drawEllipse(box);
      break;
    // The text takes at.y() and not the top of the box: metrics.height() / 2 is a whole number, so
    // a height of 17 moves the box by 8 - 8.5 = -0.5.
    default: ListLabels::drawText(*painter, label, font, direction, QPointF(box.left(), at.y()));
  }
  painter->restore();
}
