#pragma once

#include <QAbstractTextDocumentLayout>
#include <QBasicTimer>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextOption>
#include <limits>
#include <memory>
#include <unordered_map>
#include <cstdint>

#include "richedit/BlockHeights.h"
#include "richedit/ParagraphPieces.h"

class QTextBlock;
class QTextBlockFormat;
class QTextEdit;
class QTextLayout;

// The layout of a document made of paragraphs (character and paragraph formats, list labels, pictures and other
// inline objects): a block is laid out when it is shown, hit, or asked for its place, and the page below what
// is painted too; every other block keeps a height estimated from its characters and its font's line height
// until then. Opening a document thus costs what the window shows, not the whole text, and the scroll bar
// grows more exact as the user scrolls. Heights add up in Qt's own unit, so that a document laid out to its end
// is exactly as high as under Qt's layout.
//
// Tables and other frames are left to Qt's layout: `install` gives a document this layout only when it holds
// none, and a document that gains one goes back to Qt's layout at once.
class OnDemandLayout : public QAbstractTextDocumentLayout {
  Q_OBJECT
  Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
  // Read by the editor: lines that do not wrap are still laid out in the window's width, so that alignment
  // has a width to align in.
  Q_PROPERTY(bool contentHasAlignment READ contentHasAlignment)

 public:
  explicit OnDemandLayout(QTextDocument* document);

  // Lays `document` out with this layout unless it holds frames or the layout is switched off (the
  // environment variable SKRIPTA_FULL_LAYOUT set to anything but "0"); else it keeps Qt's.
  // `shownIn`, when given, is the editor showing it, whose caret is laid out in a long paragraph.
  static void install(QTextDocument& document, const QTextEdit* shownIn = nullptr);
  static bool enabled();

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

  int cursorWidth() const { return cursorWidth_; }
  void setCursorWidth(int width) { cursorWidth_ = width; }
  bool contentHasAlignment() const { return true; }
  // How many blocks are laid out; the others are estimated.
  int laidOutBlocks() const;
  // Whether some blocks of a long document still wait for their estimate, with a height like their neighbours'.
  bool settling() const { return settled_ < heights_.count(); }

  // A line laid out: `index` in `layout`, whose first character is at document position `offset`. Valid until
  // the text or the layout changes.
  struct Line {
    const QTextLayout* layout = nullptr;
    int index = -1;
    int offset = 0;
    bool valid() const { return layout && index >= 0; }
    QTextLine line() const;
    int start() const { return offset + line().textStart(); }
    int end() const { return start() + line().textLength(); }
  };
  // The line holding the document position, laid out if it was not; lines of very long paragraphs, which are laid
  // out in pieces of their own, are found here only: the editor's own caret moves see none of them.
  Line lineAt(int position) const;
  Line lineAbove(const Line& line) const;  // invalid above the first
  Line lineBelow(const Line& line) const;  // invalid below the last
  // The caret at the position, in the document.
  QRectF caretRect(int position) const;
  // Whether the paragraph is laid out in pieces; whether any is.
  bool inPieces(const QTextBlock& block) const;
  bool anyInPieces() const;
  // The next and previous places for the caret, by character or word, in a paragraph laid out in pieces as in
  // any other.
  int nextCursorPosition(int position, QTextLayout::CursorMode mode) const;
  int previousCursorPosition(int position, QTextLayout::CursorMode mode) const;
  // Where the caret shows in paragraphs laid out in pieces (-1: nowhere), when the editor does not blink it there;
  // `kCaretOfContext` gives it back to the editor.
  static constexpr int kCaretOfContext = -2;
  void setCaret(int position) { caret_ = position; }

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  using Fixed = std::int64_t;  // 64ths of a pixel, as Qt's layout counts
  struct Paragraph {
    double top = 0;
    double bottom = 0;
    double sides = 0;  // margins and indent, left and right together
    int lineHeightType = 0;
    double lineHeight = 0;
  };
  struct Character {
    double lineHeight = 0;
    double charWidth = 0;
  };

  // What lays out every line anew when it changes.
  struct Settings {
    double width = -1;
    QFont font;
    QTextOption::WrapMode wrap = QTextOption::WordWrap;
    Qt::Alignment alignment;
    QTextOption::Flags flags;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    double tabStop = 0, indentWidth = 0;
    bool designMetrics = false;
    double top = 0, bottom = 0, left = 0, right = 0, border = 0, padding = 0;
    bool operator==(const Settings&) const = default;
  };
  Settings settings() const;

  static Fixed fixed(double pixels) { return static_cast<Fixed>(pixels * 64); }
  static double pixels(Fixed value) { return static_cast<double>(value) / 64; }

  void relayOutAll();
  void relayOutRange(int from, int charsRemoved, int charsAdded);
  // Forgets the block's old layout and estimates it, as the whole document is when something changes every line.
  void settle(const QTextBlock& block, int number) const;
  void settleMore();
  BlockHeights::Entry estimate(const QTextBlock& block) const;
  std::int32_t gap(const QTextBlock& block) const;
  const Paragraph& paragraph(const QTextBlock& block) const;
  const Character& character(const QTextBlock& block) const;
  int onlyCharacterFormat() const;  // the index of the document's one character format, or -1
  double blockIndent(const QTextBlockFormat& format) const;
  double lineWidth() const;

  static constexpr Fixed kEverything = std::numeric_limits<Fixed>::max();
  // How far a long paragraph must be laid out: to a y (of the document), and past a position in the document.
  struct Need {
    Fixed y = 0;
    int position = -1;
    Fixed from = 0;  // in a paragraph laid out in pieces, the lines between `from` and `y` are enough
  };
  // A paragraph being laid out, line by line.
  struct Lines {
    QTextBlockFormat format;
    QTextOption option;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    double leftMargin = 0, rightMargin = 0, right = 0;
    Fixed y = 0;       // from the paragraph's top, where the next line goes
    Fixed bottom = 0;  // the last line's bottom
    int count = 0;     // lines made
    int end = 0;       // characters in them
    bool done = false;
    bool paragraphStart = true;  // the first line made is the paragraph's first, which the first-line indent moves
    Fixed height() const { return std::max(y, bottom); }
  };

  // Lays the block out where it belongs unless it is already (a long one as far as `need` says); the y of its top.
  Fixed ensureLaidOut(const QTextBlock& block, int number, Need need) const;
  Fixed ensureLaidOut(const QTextBlock& block, int number) const;
  Fixed layOutLongParagraph(const QTextBlock& block, Fixed top, Need need) const;
  Lines startLines(const QTextBlock& block, QTextLayout& layout, Fixed top) const;
  ParagraphPieces* pieces(const QTextBlock& block) const;
  bool fitsPieces(const QTextBlock& block) const;
  Fixed layOutPieces(const QTextBlock& block, ParagraphPieces& pieces, Fixed top, Need need) const;
  void layOutPiece(const QTextBlock& block, ParagraphPieces& pieces, int piece) const;
  std::unique_ptr<QTextLayout> pieceLayout(const QTextBlock& block, int from, int to) const;
  QString text(const QTextBlock& block, int from, int to) const;
  int lineStartNear(const QTextBlock& block, int position) const;
  Fixed estimate(const QTextBlock& block, int characters) const;
  QRectF piecesRect(const QTextBlock& block, const ParagraphPieces& pieces) const;
  int hitTestPieces(const QTextBlock& block, ParagraphPieces& pieces, const QPointF& point,
                    Qt::HitTestAccuracy accuracy) const;
  void drawPieces(QPainter* painter, const PaintContext& context, const QTextBlock& block,
                  const ParagraphPieces& pieces) const;
  // Adds lines until they reach `untilY` (from the paragraph's top) and hold the character `untilChar - 1`.
  void addLines(QTextLayout& layout, Lines& lines, Fixed untilY, int untilChar) const;
  void layOutPageAbove(const QTextBlock& block, int number) const;
  Fixed top(int number) const;
  // The block under y, laid out, moving on while laying out shows y to be further down.
  QTextBlock blockAtY(double y, int* number) const;
  void drawBlock(QPainter* painter, const PaintContext& context, const QTextBlock& block) const;
  void drawListLabel(QPainter* painter, const PaintContext& context, const QTextBlock& block,
                     const QTextCharFormat* selection) const;
  void announceSize() const;

  mutable BlockHeights heights_;
  mutable QHash<int, Paragraph> paragraphs_;  // by block format index
  mutable QHash<int, Character> characters_;  // by character format index
  int onlyCharacterFormat_ = -1;               // while every paragraph is estimated: the one there is, if one
  mutable double widest_ = 0;                 // the widest line laid out, margins included
  mutable bool anyLong_ = false;              // a paragraph is or was long enough to be laid out in pieces
  // Blocks from here on may still hold stand-ins, settled a step at a time while the event loop runs: estimating
  // every paragraph of a hundred megabytes at once held the window well over a tenth of a second.
  int settled_ = 0;
  QBasicTimer settling_;
  static constexpr int kSettleStep = 1 << 15;
  mutable std::unordered_map<const QTextLayout*, Lines> partial_;  // long paragraphs laid out in part
  QPointer<const QTextEdit> shownIn_;
  mutable QSizeF announced_;
  mutable QBasicTimer reannounce_;
  mutable double page_ = 1200;  // the tallest area painted, in pixels, and at least a large screen's height
  int length_ = 0;
  Settings settings_;
  int cursorWidth_ = 1;
  int caret_ = kCaretOfContext;
  double frameTop_ = 0, frameBottom_ = 0, frameLeft_ = 0, frameRight_ = 0;
};
