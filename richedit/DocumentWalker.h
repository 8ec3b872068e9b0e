#pragma once

#include <QFont>
#include <unordered_map>

#include "rtf/Sink.h"

class QTextBlock;
class QTextDocument;
class QTextFragment;
class QTextFrame;
class QTextTable;

// Hands a Qt text document to an RTF sink in document order: blocks as paragraphs, U+2028 as \line, tables
// row by row (a merged cell once, at its first row and column; a table inside a cell as paragraphs of that
// cell), images as PNG or JPEG pictures. An empty document with an unformatted block gives no calls.
class DocumentWalker {
 public:
  DocumentWalker(const QTextDocument& document, rtf::Sink& sink);
  void walk();

 private:
  void walkFrame(const QTextFrame& frame, bool inTable);
  void walkTable(const QTextTable& table);
  void walkBlock(const QTextBlock& block);
  void endBlock(const QTextBlock& block, bool inTable, bool endsCell);
  void putText(const QString& text, const rtf::CharFormat& format);
  void putImages(const QTextFragment& fragment);
  const rtf::CharFormat& charFormat(const QTextFragment& fragment);
  bool isEmptyDocument() const;

  const QTextDocument& document_;
  rtf::Sink& sink_;
  QFont font_;
  std::unordered_map<int, rtf::CharFormat> formats_;
  std::string utf8_;
};
