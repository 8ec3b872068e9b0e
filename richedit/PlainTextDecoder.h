#pragma once

#include <QString>
#include <string_view>

// Decodes a whole plain-text file: as UTF-8 when all of it is valid UTF-8 (a leading byte-order mark is
// dropped), else as Windows-1251. CR LF, a lone CR and a lone LF each become one '\n'. A NUL byte becomes
// U+FFFD, so that it stays visible and nothing after it is lost.
class PlainTextDecoder {
 public:
  static QString decode(std::string_view bytes);
  static bool isUtf8(std::string_view bytes);

 private:
  static QString decodeUtf8(std::string_view bytes);
  static QString decode1251(std::string_view bytes);
  static QString normalizeBreaks(const QString& text);
};
