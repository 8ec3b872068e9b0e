#pragma once

#include <QTextBlockUserData>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <vector>

class QTextBlock;

// A very long paragraph laid out as a chain of pieces, each a text layout of its own over a stretch of the
// paragraph that begins at a line start, so that laying out a screenful or an edit costs a piece, not the whole
// paragraph (Qt analyses the whole text of a layout again whenever it is laid out anew). A piece's first line
// begins where the lines of the piece before it end once that one is laid out; until then it begins at a line
// break near where it is expected, and is laid out again from the right place when the pieces before it are.
// Pieces not laid out keep an estimated height, refined as they are shown. Kept with the paragraph's block.
class ParagraphPieces : public QTextBlockUserData {
 public:
  using Fixed = std::int64_t;  // 64ths of a pixel
  // The characters a piece holds when it is made; a piece laid out grows to its next line end.
  static constexpr int kSize = 4096;

  struct Piece {
    int start = 0;  // from the paragraph's start, where its first line begins
    std::unique_ptr<QTextLayout> layout;  // its lines, or none yet; one more, the next piece's first, out of sight
    int lines = 0;        // its own lines in the layout
    int end = 0;          // laid out: where its last line ends
    Fixed advance = 0;    // how far down it moves the next piece: its lines, or an estimate
    Fixed height = 0;     // its own height (the last line may reach below its advance)
    bool chained = false;  // laid out from where the lines before it end, back to the paragraph's start
    bool laidOut() const { return layout != nullptr; }
  };

  explicit ParagraphPieces(int length);
  static ParagraphPieces* of(const QTextBlock& block);

  int length() const { return length_; }
  int count() const { return static_cast<int>(pieces_.size()); }
  Piece& at(int piece) { return pieces_[static_cast<std::size_t>(piece)]; }
  const Piece& at(int piece) const { return pieces_[static_cast<std::size_t>(piece)]; }
  // The piece whose lines hold the paragraph position (the last for its end).
  int pieceAt(int position) const;
  // The piece at y (from the paragraph's top), the last for y below.
  int pieceAtY(Fixed y) const;
  Fixed top(int piece) const;
  Fixed height() const;
  // Laid out to its end, each piece from where the one before ends: as one layout of the whole would be.
  bool exact() const;

  // Characters [from, from + removed) became `added` new ones: the pieces that may break differently lose their
  // lines, the others move.
  void edit(int from, int removed, int added);
  // The piece was laid out anew and its last line ends at `end`: the pieces after it follow.
  void laidOut(int piece);
  // A piece's stretch grew too long to lay out in one step: a new piece takes over from `from`.
  void split(int piece, int from, Fixed estimate);

 private:
  std::vector<Piece> pieces_;
  int length_ = 0;
};
