#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "richedit/DocumentNotes.h"
#include "richedit/KeptRtf.h"
#include "rtf/Writer.h"

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFragment;
class QTextFormat;
class QTextFrame;
class QTextTable;
class QTextTableCell;

// Hands a Qt text document to the RTF writer in document order: blocks as paragraphs, U+2028 as \line, tables
// row by row (a merged cell's content once, at its first row and column, and the cells it covers as the empty
// cells of their rows; a table inside a cell as a nested table of that cell), images as PNG or JPEG pictures.
// The default font comes first: the one the document was read with, or else the document's own font, in which
// typed text is. An empty document with an unformatted block gives no
// other call. Each format of the document is converted once, and text goes to the writer as the document holds
// it, UTF-16, a paragraph's text taken at once.
class DocumentWalker {
 public:
  DocumentWalker(const QTextDocument& document, rtf::Writer& writer);
  void walk();

 private:
  void walkFrame(const QTextFrame& frame, int tableDepth);
  // The rows of `table`, a table at `depth`.
  void walkTable(const QTextTable& table, int depth);
  void walkCell(const QTextTableCell& cell, int depth);
  QTextBlock firstBlockOfNextCell(const QTextTableCell& cell) const;
  QTextBlock firstBlockOfRow(const QTextTable& table, int row) const;
  // The open fields that `block`'s text begins in (none for an invalid or empty block).
  QList<int> fieldsGoingOnInto(const QTextBlock& block);
  // What the walk needs of one character format.
  struct RunFormat {
    rtf::CharFormat rtf;
    int number = -1;  // the writer's
    bool image = false;
    bool hidden = false;
    QString hiddenText;
    std::optional<DocumentNotes::Note> note;
    std::optional<KeptRtf::Item> kept;
    QList<int> fieldIds;
    QList<QByteArray> fieldRtf;
  };
  // ... and of one paragraph format.
  struct BlockFormat {
    rtf::ParagraphFormat paragraph;  // outside tables
    std::optional<KeptRtf::Item> kept;
  };

  static constexpr int kFragmentsForBlockText = 3;
  void walkBlock(const QTextBlock& block);
  // `nextCell` is the first block of the cell after the one `block` ends (in its row, or the next row's first),
  // when there is one.
  void endBlock(const QTextBlock& block, int tableDepth, bool endsCell, const QTextBlock& nextCell);
  // Text with U+2028 as line breaks.
  void putLines(QStringView text, int format);
  void putText(QStringView text, int format);
  void putImages(const QTextFragment& fragment);
  void putNote(const DocumentNotes::Note& note, const rtf::CharFormat& markFormat, qsizetype count);
  const RunFormat& runFormat(const QTextFragment& fragment);
  const RunFormat& markFormat(const QTextBlock& block);  // of the paragraph mark
  // By the index of the format in the document's collection of formats.
  const RunFormat* knownRunFormat(int index) const;
  const RunFormat& addRunFormat(int index, const QTextCharFormat& format);
  const BlockFormat& blockFormat(const QTextBlock& block);
  rtf::CharFormat toRtf(const QTextCharFormat& format) const;
  bool isEmptyDocument() const;
  void putKept(const std::optional<KeptRtf::Item>& item);
  // Ends and begins fields so that those open are the ones of `format`.
  void putFields(const RunFormat& format);
  void endFields();
  // Ends the open fields that are not the first of `ids`, the fields of what follows.
  void endFieldsOutside(const QList<int>& ids);

  std::vector<int> openFields_;
  std::unordered_set<int> endedFields_;
  std::unordered_set<int> keptWritten_;
  const QTextDocument& document_;
  rtf::Writer& writer_;
  QFont font_;
  rtf::Font windowFont_;   // of text without a family of its own
  bool unnamedFont_ = false;  // the document was read from a file that names no default font
  bool readFont_ = false;  // the document was read with a default font of its own, which differs
  std::vector<std::unique_ptr<RunFormat>> runFormats_;      // by format index + 1
  std::vector<std::unique_ptr<BlockFormat>> blockFormats_;  // by format index + 1
};
