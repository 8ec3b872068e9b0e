#pragma once

#include <QString>
#include <QStringConverter>
#include <string_view>

// Decodes a whole plain-text file. A byte-order mark decides the form: UTF-8, UTF-16 or UTF-32, little or big
// endian; the mark itself is dropped and a broken sequence of the marked form becomes U+FFFD. Without a mark the text is UTF-8 when
// all of it is valid UTF-8, else Windows-1251. CR LF, a lone CR and a lone LF each become one '\n'. A NUL
// character becomes U+FFFD, so that it stays visible and nothing after it is lost.
class PlainTextDecoder {
 public:
  static QString decode(std::string_view bytes);
  static bool isUtf8(std::string_view bytes);
  // True when `head`, the first bytes of a file (four are enough), starts with the byte-order mark of UTF-16 or
  // UTF-32: such text has NUL bytes in every character and its line breaks are no single bytes.
  static bool startsWithWideBom(std::string_view head);

 private:
  static QString decodeMarked(QStringConverter::Encoding encoding, std::string_view bytes);
  static bool decodeValidUtf8(std::string_view bytes, QString& text);
  static QString decode1251(std::string_view bytes);
  static QString normalizeBreaks(const QString& text);
};
