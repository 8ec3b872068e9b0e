#pragma once

#include <QString>
#include <QTextCursor>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTextDocument;

// Builds a document from the bytes of a plain-text file handed over block by block, decoding each block as it
// comes and inserting the text in pieces, so that neither the whole file nor its whole decoded text is ever
// held beside the document. The text is what PlainTextDecoder::decode makes of all the bytes at once: a
// byte-order mark decides a Unicode form; without one the text is taken for UTF-8 until a byte proves it is
// not, and then everything read so far is read again as Windows-1251 from the document itself.
class PlainTextBuilder {
 public:
  // Adds to the end of `document`, which should be empty and not yet shown.
  explicit PlainTextBuilder(QTextDocument& document);
  ~PlainTextBuilder();
  PlainTextBuilder(const PlainTextBuilder&) = delete;
  PlainTextBuilder& operator=(const PlainTextBuilder&) = delete;

  // The next bytes. False once the user has cancelled (the busy progress's Esc); the document is then partial.
  bool feed(std::string_view bytes);
  // After the last bytes: the rest of the text into the document. False when cancelled.
  bool finish();

  // Decoded text goes into the document once this many UTF-16 units are waiting: a piece holds the window some
  // 30 ms (one of twice the size 60-70 ms on a loaded machine), and smaller pieces cost no more in all.
  static constexpr qsizetype kPiece = 1 << 18;

 private:
  enum class Form { Unknown, Utf8, SingleByte, Marked };

  void start(std::string_view head);
  void decodeUtf8(std::string_view bytes, bool last);
  void decodeSingleByte(std::string_view bytes);
  void decodeMarked(std::string_view bytes, bool last);
  void readAgainAsSingleByte();
  void take(const QString& units);
  bool flush(qsizetype atLeast);

  QTextDocument& document_;
  QTextCursor cursor_;
  Form form_ = Form::Unknown;
  std::string held_;  // bytes before the form is known, or the start of a sequence cut by a block's end
  QString units_;     // one block decoded, before line breaks and NULs are made
  QString pending_;   // text not yet in the document
  qsizetype taken_ = 0;  // characters made so far: the position in the document of pending_'s first
  bool afterCr_ = false;
  bool finished_ = false;
  bool going_ = true;  // false once the user has cancelled
  // Characters the document will not give back as they were read, by position: a NUL (shown as U+FFFD) and
  // the characters that the document turns into paragraph breaks. Needed to read the text again as 1251.
  std::vector<std::pair<qsizetype, char32_t>> altered_;
};
