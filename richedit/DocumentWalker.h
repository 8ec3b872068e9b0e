#pragma once

#include <QFont>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "richedit/DocumentNotes.h"
#include "rtf/Sink.h"

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFragment;
class QTextFormat;
class QTextFrame;
class QTextTable;
class QTextTableCell;

// Hands a Qt text document to an RTF sink in document order: blocks as paragraphs, U+2028 as \line, tables
// row by row (a merged cell's content once, at its first row and column, and the cells it covers as the empty
// cells of their rows; a table inside a cell as a nested table of that cell), images as PNG or JPEG pictures.
// The default font comes first: the one the document was read with, or else the document's own font, in which
// typed text is. An empty document with an unformatted block gives no
// other call.
class DocumentWalker {
 public:
  DocumentWalker(const QTextDocument& document, rtf::Sink& sink);
  void walk();

 private:
  void walkFrame(const QTextFrame& frame, int tableDepth);
  // The rows of `table`, a table at `depth`.
  void walkTable(const QTextTable& table, int depth);
  void walkCell(const QTextTableCell& cell, int depth);
  void walkBlock(const QTextBlock& block);
  void endBlock(const QTextBlock& block, int tableDepth, bool endsCell);
  // Text with U+2028 as line breaks.
  void putLines(const QString& text, const rtf::CharFormat& format);
  void putText(const QString& text, const rtf::CharFormat& format);
  void putImages(const QTextFragment& fragment);
  void putNote(const DocumentNotes::Note& note, const rtf::CharFormat& markFormat, int count);
  const rtf::CharFormat& charFormat(const QTextFragment& fragment);
  rtf::CharFormat toRtf(const QTextCharFormat& format) const;
  bool isEmptyDocument() const;
  void putKept(const QTextFormat& format);
  // Ends and begins fields so that those open are the ones `format` lies in.
  void putFields(const QTextFormat& format);
  void endFields();
  // Ends the open fields that are not the first of `ids`, the fields of what follows.
  void endFieldsOutside(const QList<int>& ids);

  std::vector<int> openFields_;
  std::unordered_set<int> endedFields_;
  std::unordered_set<int> keptWritten_;
  const QTextDocument& document_;
  rtf::Sink& sink_;
  QFont font_;
  rtf::Font windowFont_;   // of text without a family of its own
  bool readFont_ = false;  // the document was read with a default font of its own, which differs
  std::unordered_map<int, rtf::CharFormat> formats_;
  std::string utf8_;
};
