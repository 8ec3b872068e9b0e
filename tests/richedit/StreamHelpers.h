#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "richedit/TEditStream.h"

class QTextDocument;
class QTextEdit;

// Drives RichEditStream the way a program would: the callback hands over or takes at most `block` bytes a call.
class StreamHelpers {
 public:
  // The stream's Error after streaming `bytes` into `edit`.
  static int streamIn(QTextEdit& edit, TStreamFormat format, const QByteArray& bytes, std::size_t block = 4096);
  // The RTF text of `document`; `error` gets the stream's Error.
  static QByteArray streamOut(const QTextDocument& document, std::size_t block = 4096, int* error = nullptr);
  static QByteArray readFile(const QString& path);
  // Every block with its format, every fragment with the formatting that shows (unset properties resolved
  // against the document's default font), tables with each block's cell, images with their size and pixels.
  static QString describe(const QTextDocument& document);
  // The text of the document with tables as one line per cell, for comparing with other programs' text.
  static QString plainText(const QTextDocument& document);
};
