#include "richedit/ParagraphPieces.h"

#include <QTextBlock>
#include <algorithm>

namespace {
// Characters before an edit that can change where a line ends before it: the break before a word depends on the
// characters beside it.
constexpr int kBreakContext = 8;
}  // namespace

ParagraphPieces::ParagraphPieces(int length) : length_(length) {
  for (int start = 0; start < length || pieces_.empty(); start += kSize) {
    Piece piece;
    piece.start = start;
    pieces_.push_back(std::move(piece));
  }
}

ParagraphPieces* ParagraphPieces::of(const QTextBlock& block) {
  return static_cast<ParagraphPieces*>(block.userData());
}

int ParagraphPieces::pieceAt(int position) const {
  const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                      [](int at, const Piece& piece) { return at < piece.start; });
  return std::max(0, static_cast<int>(after - pieces_.begin()) - 1);
}

int ParagraphPieces::pieceAtY(Fixed y) const {
  Fixed top = 0;
  for (int i = 0; i + 1 < count(); ++i) {
    top += at(i).advance;
    if (y < top) return i;
  }
  return count() - 1;
}

ParagraphPieces::Fixed ParagraphPieces::top(int piece) const {
  Fixed top = 0;
  for (int i = 0; i < piece; ++i) top += at(i).advance;
  return top;
}

ParagraphPieces::Fixed ParagraphPieces::height() const {
  const Piece& last = pieces_.back();
  return top(count() - 1) + std::max(last.advance, last.height);
}

bool ParagraphPieces::exact() const {
  return std::all_of(pieces_.begin(), pieces_.end(), [](const Piece& piece) { return piece.chained; }) &&
         pieces_.back().end == length_;
}

void ParagraphPieces::edit(int from, int removed, int added) {
  const int first = pieceAt(std::max(0, from - kBreakContext));
  const int last = pieceAt(from + removed);
  Piece& edited = at(first);
  // The pieces whose text went merge into the first: their estimates add up, to be refined when laid out.
  for (int i = first + 1; i <= last; ++i) edited.advance += at(i).advance;
  pieces_.erase(pieces_.begin() + first + 1, pieces_.begin() + last + 1);
  edited.layout.reset();
  edited.chained = false;
  const int delta = added - removed;
  length_ += delta;
  for (int i = first + 1; i < count(); ++i) {
    at(i).start += delta;
    at(i).end += delta;
  }
  if (first + 1 < count()) at(first + 1).chained = false;
  // What was removed may have reached past the pieces after it.
  while (count() > first + 1 && pieces_.back().start >= length_) pieces_.pop_back();
}

void ParagraphPieces::laidOut(int piece) {
  const int end = at(piece).end;
  if (end >= length_) {
    pieces_.erase(pieces_.begin() + piece + 1, pieces_.end());
  } else {
    // Pieces that begin inside its lines are covered by them; the next begins where they end.
    while (piece + 2 < count() && at(piece + 2).start <= end) pieces_.erase(pieces_.begin() + piece + 1);
    if (piece + 1 == count()) pieces_.emplace_back();
    Piece& next = at(piece + 1);
    if (next.start != end) {
      next.start = end;
      next.layout.reset();
    }
  }
  for (int i = std::max(piece, 0); i < count(); ++i) {
    Piece& each = at(i);
    each.chained = each.laidOut() && (i == 0 ? each.start == 0 : at(i - 1).chained && at(i - 1).end == each.start);
  }
}

void ParagraphPieces::split(int piece, int from, Fixed estimate) {
  Piece added;
  added.start = from;
  added.advance = estimate;
  pieces_.insert(pieces_.begin() + piece + 1, std::move(added));
}
